#include "entrypath.h"

#include "platform/handsetroot.h"

#include <QList>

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

QByteArray hostPath(const QByteArray &handsetPath)
{
    return ::handsetPath(handsetPath);
}

bool leadsOutsideHandset(const QByteArray &handsetPath)
{
    return !liesInsideHandset(hostPath(handsetPath), Unresolvable::Inside);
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
