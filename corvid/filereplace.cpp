/*
 * Replaces a file's content so that a failure before the rename leaves the old file as it was. The
 * new content goes to a companion file beside the target, is flushed to disk, and is then renamed
 * over it. A counter of operations lets a test halt the sequence at a chosen step; it is shared
 * between calls and starts afresh with stopBeforeOperation.
 */
#include "filereplace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReplace
{
namespace
{
int stopAt = 0;
int operations = 0;
bool hasStopped = false;

// Counts one file operation; false when the test hook stops the replacing before it.
bool mayOperate()
{
    if (hasStopped)
        return false;
    ++operations;
    // With stopAt 3, two operations pass and the third and later ones are refused; 0 never stops.
    if (stopAt > 0 && operations >= stopAt)
        hasStopped = true;
    return !hasStopped;
}

bool writeAll(int fd, const QByteArray &content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        if (!mayOperate())
            return false;
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The companion keeps the file's owner and permissions (a new file has the usual ones).
bool takeOverOwnership(int fd, const struct stat *original)
{
    if (!original)
        return true;
    struct stat now {
    };
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != original->st_uid || now.st_gid != original->st_gid) &&
        ::fchown(fd, original->st_uid, original->st_gid) != 0)
        return false;
    // The mode comes after the owner, since changing the owner can clear the set-user-ID and
    // set-group-ID bits.
    return ::fchmod(fd, original->st_mode & 07777) == 0;
}

bool writeCompanion(const QByteArray &companion, const struct stat *original,
                    const QByteArray &content)
{
    // When a file is being replaced, the companion is created private to its owner until the
    // original's mode is applied.
    const mode_t mode = original ? 0600 : 0666;
    const int fd = ::open(companion.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool whole = takeOverOwnership(fd, original) && writeAll(fd, content);
    // Flushed before the rename, or a power loss could leave the target's name on unwritten data.
    whole = whole && mayOperate() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && whole;
}

void syncFolder(const QByteArray &folder)
{
    if (!mayOperate())
        return;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

bool replace(const QString &hostFile, const QByteArray &content, bool mayCreate)
{
    const QFileInfo info(hostFile);
    // A link is followed, so its target is replaced and the link stays; a dangling link gives an
    // empty path and is refused below.
    const QString target = info.isSymLink() ? info.canonicalFilePath() : hostFile;
    const QByteArray path = QFile::encodeName(target);
    struct stat original {
    };
    const bool exists = ::stat(path.constData(), &original) == 0;
    if (target.isEmpty() || (exists && !S_ISREG(original.st_mode)) || (!exists && !mayCreate))
        return false;
    const QByteArray companion = path + ".tmp";
    if (!writeCompanion(companion, exists ? &original : nullptr, content)) {
        // A test stop leaves the companion behind, as a crash would.
        if (!hasStopped)
            ::unlink(companion.constData());
        return false;
    }
    if (!mayOperate())
        return false;
    if (::rename(companion.constData(), path.constData()) != 0) {
        ::unlink(companion.constData());
        return false;
    }
    syncFolder(QFile::encodeName(QFileInfo(target).absolutePath()));
    return true;
}

void stopBeforeOperation(int n)
{
    stopAt = n;
    operations = 0;
    hasStopped = false;
}

bool stopped()
{
    return hasStopped;
}
} // namespace FileReplace
