#include "copystage.h"

#include "entrypath.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QByteArray freshName()
{
    return ".filer-copy-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

// Renames without replacing what holds the new name; where the file system cannot say so in
// the rename itself, the name is looked at just before.
int renameUnlessTaken(int fd, const char *from, const char *to)
{
    if (::renameat2(fd, from, fd, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat st;
    if (::fstatat(fd, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fd, from, fd, to);
}

void writeAll(int fd, const QByteArray &text)
{
    for (qsizetype at = 0; fd >= 0 && at < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + at, size_t(text.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        at += n;
    }
}

} // namespace

std::shared_ptr<CopyStage> CopyStage::make(const HeldFolder &destination, const QByteArray &entry,
                                           bool replacing)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray name = freshName();
        if (::mkdirat(destination.fd(), name.constData(), 0700) == 0)
            return std::shared_ptr<CopyStage>(
                new CopyStage(destination.duplicate(), name, entry, replacing));
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

CopyStage::CopyStage(HeldFolder destination, const QByteArray &name, const QByteArray &entry,
                     bool replacing)
    : destination(std::move(destination)), name(name), entry(entry), replacing(replacing)
{
}

CopyStage::~CopyStage()
{
    removeTree(destination.fd(), name);
}

namespace
{
// Puts from in the place of the link to: the link comes into the stage, to go with it. A
// rename could not put a folder there.
int replaceLink(int fd, const char *from, const char *to)
{
    if (::renameat2(fd, from, fd, to, RENAME_EXCHANGE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::unlinkat(fd, to, 0) != 0)
        return -1;
    return renameUnlessTaken(fd, from, to);
}
} // namespace

bool CopyStage::place(int logFd)
{
    const QByteArray made = name + '/' + entry;
    const int fd = destination.fd();
    struct stat there;
    const bool link = ::fstatat(fd, entry.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISLNK(there.st_mode);
    // Like cp, a file replaces a file and a folder never replaces a file or a folder.
    int placed;
    if (!replacing)
        placed = renameUnlessTaken(fd, made.constData(), entry.constData());
    else if (link)
        placed = replaceLink(fd, made.constData(), entry.constData());
    else
        placed = ::renameat(fd, made.constData(), fd, entry.constData());
    if (placed == 0)
        return true;
    writeAll(logFd, "cp: " + joinPath(destination.path(), entry) + ": " +
                        QByteArray(std::strerror(errno)) + '\n');
    return false;
}
