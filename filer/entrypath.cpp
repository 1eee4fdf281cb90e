/*
 * Takes handset paths apart and joins them as bytes, maps them to host paths and asks the file
 * system what lies there. The path functions work on the text alone; the others look at the disk
 * at each call. The two checks for ways out of the handset compare fully resolved paths with the
 * resolved root, and answer false at once when the handset is not simulated.
 */
#include "entrypath.h"

#include "handsetroot.h"

#include <QFile>
#include <QList>

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

QByteArray joinPath(const QByteArray &folder, const QByteArray &name)
{
    if (folder == "/")
        return '/' + name;
    return folder + '/' + name;
}

QByteArray parentPath(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    // Covers both a slash at the start ("/mmc" has it at 0) and no slash at all (-1).
    if (slash <= 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray lastName(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray cleanPath(const QByteArray &path)
{
    QList<QByteArray> kept;
    for (const QByteArray &step : path.split('/')) {
        if (step.isEmpty() || step == ".")
            continue;
        if (step == "..") {
            // A ".." with nothing left to remove is dropped, so "/a/../../b" becomes "/b". Links
            // are not looked up: the step before ".." simply goes.
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << step;
    }
    return '/' + kept.join('/');
}

// With the root mapped to "/r/", the chopped "/r" and "/mmc" give "/r/mmc". The given path must
// start with a slash, and it is never turned into text, which would change bytes that are not
// valid UTF-8.
QByteArray hostPath(const QByteArray &handsetPath)
{
    // The mapping of "/" is the root followed by "/"; the bytes of the path follow the root.
    return QFile::encodeName(::handsetPath(QStringLiteral("/"))).chopped(1) + handsetPath;
}

QByteArray realPath(const QByteArray &hostPath)
{
    char resolved[PATH_MAX];
    if (!::realpath(hostPath.constData(), resolved))
        return QByteArray();
    return QByteArray(resolved);
}

namespace
{
bool resolvesOutside(const QByteArray &root, const QByteArray &host)
{
    const QByteArray target = realPath(host);
    // What cannot be resolved, such as a dangling link, does not count as leading outside.
    if (root.isEmpty() || target.isEmpty())
        return false;
    // Everything lies inside a root of "/". For other roots the slash keeps "/r2" from passing as
    // part of "/r".
    return root != "/" && target != root && !target.startsWith(root + '/');
}

bool holdsLinkOutside(const QByteArray &root, const QByteArray &hostFolder)
{
    DIR *dir = ::opendir(hostFolder.constData());
    if (!dir)
        return false;
    bool found = false;
    // Once a link outside is found no further entry is read, but the loop still ends normally so
    // that the folder is closed.
    while (const dirent *e = found ? nullptr : ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray host = hostFolder + '/' + name;
        struct stat st;
        if (::lstat(host.constData(), &st) != 0)
            continue;
        // lstat judges the link itself, so a linked folder is checked but never entered, and links
        // in a circle cannot trap the recursion.
        if (S_ISLNK(st.st_mode))
            found = resolvesOutside(root, host);
        else if (S_ISDIR(st.st_mode))
            found = holdsLinkOutside(root, host);
    }
    ::closedir(dir);
    return found;
}
} // namespace

bool leadsOutsideHandset(const QByteArray &handsetPath)
{
    if (!isSimulatedHandset())
        return false;
    return resolvesOutside(realPath(hostPath("/")), hostPath(handsetPath));
}

bool holdsLinkOutsideHandset(const QByteArray &handsetFolder)
{
    if (!isSimulatedHandset())
        return false;
    return holdsLinkOutside(realPath(hostPath("/")), hostPath(handsetFolder));
}

bool isUtf8(const QByteArray &bytes)
{
    // Invalid bytes turn into replacement characters, which encode back to other bytes, so the
    // comparison fails.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

EntryKind entryKind(const QByteArray &hostPath)
{
    struct stat st;
    // stat follows links, so a dangling link is Missing here although entryExists finds it.
    if (::stat(hostPath.constData(), &st) != 0)
        return EntryKind::Missing;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    return EntryKind::Other;
}

bool entryExists(const QByteArray &hostPath)
{
    struct stat st;
    return ::lstat(hostPath.constData(), &st) == 0;
}

bool isLink(const QByteArray &hostPath)
{
    struct stat st;
    return ::lstat(hostPath.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
