#include "platform/filereplace.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <tuple>
#include <unistd.h>
#include <utility>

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
    if (stopAt > 0 && operations >= stopAt)
        hasStopped = true;
    return !hasStopped;
}

// The file a rewrite replaces: the path itself, or with AtLink::Follow the file a link there
// names; empty when that link leads nowhere.
QByteArray targetOf(const QByteArray &path, AtLink atLink)
{
    struct stat st {
    };
    if (atLink == AtLink::Replace || ::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// A name in folder that nothing had a moment ago: the file's name behind a dot (so listings
// pass over a companion left by a crash), cut to leave room, and six random letters.
QByteArray companionName(const QByteArray &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray name = target.left(slash + 1) + '.' + target.mid(slash + 1).left(200) + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// Made here, exclusively: a name planted meanwhile (a link, a FIFO, a file) is never opened.
int createCompanion(const QByteArray &target, mode_t mode, QByteArray *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = companionName(target);
        const int fd =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The companion takes the owner, group and permissions of the file it replaces, so saving
// another user's file as root leaves it theirs. Other writers cannot give a file away; theirs
// keeps the group where they may set it.
bool takeOwnerAndMode(int fd, const struct stat &like)
{
    struct stat now {
    };
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != like.st_uid || now.st_gid != like.st_gid) &&
        ::fchown(fd, like.st_uid, like.st_gid) != 0)
        std::ignore = ::fchown(fd, uid_t(-1), like.st_gid);
    return ::fchmod(fd, like.st_mode & 07777) == 0;
}

void syncFolderOf(const QByteArray &file)
{
    if (!mayOperate())
        return;
    const int fd = ::open(folderOf(file).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

Companion::Companion(const QString &hostFile, AtLink atLink, const struct stat *like)
    : m_target(targetOf(QFile::encodeName(hostFile), atLink))
{
    if (m_target.isEmpty())
        return;
    m_fd = createCompanion(m_target, like ? 0600 : 0666, &m_name);
    if (m_fd >= 0 && like && !takeOwnerAndMode(m_fd, *like))
        discard();
}

Companion::~Companion()
{
    discard();
}

bool Companion::write(QByteArrayView bytes)
{
    qsizetype done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        if (!mayOperate()) {
            discard();
            break;
        }
        const ssize_t n = ::write(m_fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            discard();
        else
            done += n;
    }
    return m_fd >= 0;
}

bool Companion::commit(struct stat *written, bool syncFolder)
{
    if (m_fd < 0 || !mayOperate() || ::fsync(m_fd) != 0 ||
        (written && ::fstat(m_fd, written) != 0)) {
        discard();
        return false;
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 || !mayOperate() ||
        ::rename(m_name.constData(), m_target.constData()) != 0) {
        discard();
        return false;
    }
    m_name.clear();
    if (syncFolder)
        syncFolderOf(m_target);
    return true;
}

// A crash stopped by the test hook leaves the companion where it lies, as a real one would.
void Companion::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_name.isEmpty() && !hasStopped)
        ::unlink(m_name.constData());
    m_name.clear();
}

bool replace(const QString &hostFile, const QByteArray &content, bool mayCreate, AtLink atLink)
{
    const QByteArray path = QFile::encodeName(hostFile);
    struct stat st {
    };
    const bool exists = atLink == AtLink::Follow ? ::stat(path.constData(), &st) == 0
                                                 : ::lstat(path.constData(), &st) == 0;
    const bool dangling = !exists && ::lstat(path.constData(), &st) == 0;
    if (path.isEmpty() || dangling || (exists && S_ISDIR(st.st_mode)) ||
        (exists && atLink == AtLink::Follow && !S_ISREG(st.st_mode)))
        return false;
    const bool regular = exists && S_ISREG(st.st_mode);
    if (!regular && !mayCreate)
        return false;
    Companion companion(hostFile, atLink, regular ? &st : nullptr);
    return companion.write(content) && companion.commit();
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
