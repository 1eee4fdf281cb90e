#include "execlog.h"

#include "entrypath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int OpenFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// An open log at host path, emptied; -1 unless what is there is a regular file of the user's
// own (a pipe is refused without waiting for a reader).
int openOwnFile(const QByteArray &host)
{
    const int fd = ::open(host.constData(), OpenFlags | O_CREAT, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Removes whatever holds the name (a link is removed, never its target) and makes a fresh file.
int replaceWithFreshFile(const QByteArray &host)
{
    if (::unlink(host.constData()) != 0 && errno != ENOENT)
        return -1;
    const int fd = ::open(host.constData(), OpenFlags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A folder of the user's own that no one else may write to.
bool isPrivateFolder(const QByteArray &host)
{
    struct stat st;
    return ::lstat(host.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

ExecLog::ExecLog()
{
    const QByteArray shared(sharedPath);
    const QByteArray sharedHost = hostPath(shared);
    logFd = openOwnFile(sharedHost);
    if (logFd < 0)
        logFd = replaceWithFreshFile(sharedHost);
    if (logFd >= 0) {
        path = shared;
        return;
    }
    const QByteArray folder = "/tmp/exec_log." + QByteArray::number(::geteuid());
    const QByteArray folderHost = hostPath(folder);
    ::mkdir(folderHost.constData(), 0700);
    if (!isPrivateFolder(folderHost))
        return;
    const QByteArray own = folder + "/exec_log.txt";
    logFd = openOwnFile(hostPath(own));
    if (logFd < 0)
        logFd = replaceWithFreshFile(hostPath(own));
    if (logFd >= 0)
        path = own;
}

ExecLog::~ExecLog()
{
    if (logFd >= 0)
        ::close(logFd);
}

void ExecLog::nameShownPaths(const QList<QPair<QByteArray, QByteArray>> &names) const
{
    if (logFd < 0)
        return;
    QByteArray written;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(logFd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written.append(buffer, int(n));
        at += n;
    }
    QByteArray shown = written;
    for (const auto &[child, path] : names)
        shown.replace(child, path);
    const QByteArray root = hostPath("/").chopped(1);
    if (!root.isEmpty())
        shown.replace(root + '/', "/");
    if (shown == written || ::ftruncate(logFd, 0) != 0)
        return;
    for (qsizetype at = 0; at < shown.size();) {
        const ssize_t n = ::pwrite(logFd, shown.constData() + at, size_t(shown.size() - at), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        at += n;
    }
}
