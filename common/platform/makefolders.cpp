/*
 * Walks the path one name at a time from the handset's root, holding only the current folder open
 * and opening or making the next name relative to it. A failed step leaves a negative descriptor,
 * which ends the walk at the next turn or after the loop.
 */
#include "platform/makefolders.h"

#include "platform/handsetroot.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool makeFolders(const QString &handsetFolder)
{
    const QByteArray path = QFile::encodeName(handsetFolder);
    if (!path.startsWith('/'))
        return false;
    int folder = ::open(QFile::encodeName(handsetPath(QStringLiteral("/"))).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool belowLink = false;
    for (const QByteArray &name : path.split('/')) {
        if (folder < 0)
            return false;
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") { // not a clean path: nothing is made of it
            ::close(folder);
            return false;
        }
        // O_NOFOLLOW makes a link fail here instead of being followed, so the branches below can
        // tell it from a missing folder.
        int next =
            ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && !belowLink) {
            // EEXIST means the name appeared since the open above; opening it again decides
            // whether it is usable.
            if (::mkdirat(folder, name.constData(), 0777) == 0 || errno == EEXIST)
                next = ::openat(folder, name.constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        } else if (next < 0 && (errno == ELOOP || errno == ENOTDIR)) {
            // A link that exists: followed, but nothing is made below it.
            next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            // Stays set for the rest of the walk, so a missing name further down fails.
            belowLink = true;
        }
        ::close(folder);
        folder = next;
    }
    if (folder < 0)
        return false;
    ::close(folder);
    return true;
}
