/*
 * Reads files and removes folders within one storage area: the card, or the handset root without
 * the card. A path is opened first and then judged by where its descriptor really leads, as
 * /proc/self/fd tells. Later steps go through the held descriptors, so renaming a folder does not
 * redirect them. read opens the file, holds its folder and checks that the entry there is still
 * that file before handing it to consume. removeFolder empties a held folder and then removes its
 * name from a parent that parentHolding has checked.
 */
#include "platform/storagearea.h"

#include "platform/handsetfiles.h"
#include "platform/handsetroot.h"
#include "platform/regularfile.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace StorageArea
{
namespace
{
// What a path resolves to now, links followed; empty when it leads nowhere.
QByteArray resolvedPath(const QString &hostPath)
{
    char resolved[PATH_MAX];
    // realpath fails when a part of the path does not exist; isInside takes the resulting empty
    // root as containing nothing.
    return ::realpath(QFile::encodeName(hostPath).constData(), resolved) ? QByteArray(resolved)
                                                                         : QByteArray();
}

// What an open descriptor is, as the kernel names it.
QByteArray resolvedOf(int fd)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    // readlink cuts a long target silently and adds no NUL, so a result that fills the buffer
    // counts as cut and is dropped.
    return n > 0 && size_t(n) < sizeof target ? QByteArray(target, n) : QByteArray();
}

bool isInside(const QByteArray &path, const QByteArray &root)
{
    // A descriptor that is no file on disk, such as a pipe, has a link target without a leading
    // slash.
    if (root.isEmpty() || !path.startsWith('/'))
        return false;
    // The added slash keeps "/mnt/card2" from counting as inside "/mnt/card".
    return root == "/" || path == root || path.startsWith(root + '/');
}

bool sameFile(const struct stat &one, const struct stat &other)
{
    // Inode numbers repeat across file systems, so the device has to match too.
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

Outcome outcomeOfErrno()
{
    // Must run right after the failed call, before anything else can change errno.
    switch (errno) {
    case ENOENT:
        return Outcome::Missing;
    case ENOTDIR:
    case ELOOP:
        return Outcome::Refused;
    default:
        return Outcome::Failed;
    }
}

QByteArray folderPart(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray namePart(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

int openFolderAt(int at, const char *name)
{
    // O_NOFOLLOW makes the open fail on a link, so a removal does not descend into a folder
    // elsewhere.
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes the entry name of the folder at, never following a link; false with errno set.
bool removeEntry(int at, const QByteArray &name, bool *removedAny);

// Removes everything in the folder at, stopping at the first entry that will not go.
bool removeContents(int at, bool *removedAny)
{
    // closedir also closes the descriptor that fdopendir took over, so it gets a duplicate and the
    // caller's stays open.
    const int listFd = ::dup(at);
    DIR *dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    // The names are gathered before the first removal, because what readdir returns for a folder
    // that changes during the listing is unspecified.
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    for (const QByteArray &name : std::as_const(names)) {
        if (!removeEntry(at, name, removedAny))
            return false;
    }
    return true;
}

bool removeEntry(int at, const QByteArray &name, bool *removedAny)
{
    struct stat status {
    };
    // An entry that is already gone counts as success but leaves removedAny alone, as this call
    // did not remove it.
    if (::fstatat(at, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISDIR(status.st_mode)) {
        const int fd = openFolderAt(at, name.constData());
        if (fd < 0)
            return false;
        const bool emptied = removeContents(fd, removedAny);
        ::close(fd);
        if (!emptied)
            return false;
    }
    // A folder needs AT_REMOVEDIR and must be empty by now. For a link, the link itself goes and
    // its target stays.
    if (::unlinkat(at, name.constData(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0)
        return errno == ENOENT;
    *removedAny = true;
    return true;
}

// Removes a file below the held folder given as a relative path; true when it is gone.
bool removeBelow(int folder, const QByteArray &relativePath, bool *removedAny)
{
    // For "a/b/c" the loop opens a and then b, each relative to the one before, and c is unlinked
    // in b.
    const QList<QByteArray> steps = relativePath.split('/');
    int at = ::dup(folder);
    for (qsizetype i = 0; at >= 0 && i + 1 < steps.size(); ++i) {
        const int next = openFolderAt(at, steps.at(i).constData());
        ::close(at);
        // A missing folder on the way means that the file is gone as well.
        if (next < 0)
            return errno == ENOENT;
        at = next;
    }
    if (at < 0)
        return false;
    bool gone = true;
    if (::unlinkat(at, steps.last().constData(), 0) == 0)
        *removedAny = true;
    else
        gone = errno == ENOENT;
    ::close(at);
    return gone;
}

// The parent of a held folder, held too, when the folder's name there is still the folder.
int parentHolding(const HeldFolder &folder, QByteArray *name)
{
    const QByteArray resolved = folder.resolved();
    *name = namePart(resolved);
    const int parent =
        ::open(folderPart(resolved).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat held {
    }, named{};
    // O_NOFOLLOW covers just the last part of the path, so the parent's resolved path is compared
    // as well. Device and inode then show that the name still stands for the held folder and not
    // for another put in its place.
    if (parent >= 0 && resolvedOf(parent) == folderPart(resolved) &&
        ::fstat(folder.fd(), &held) == 0 &&
        ::fstatat(parent, name->constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(held, named))
        return parent;
    if (parent >= 0)
        ::close(parent);
    return -1;
}
} // namespace

bool contains(Area area, const QByteArray &resolvedHostPath)
{
    const QByteArray card = resolvedPath(handsetPath(HandsetFiles::cardFolder()));
    const bool onCard = isInside(resolvedHostPath, card);
    if (area == Area::Card)
        return onCard;
    // The card's folder may lie below the handset root, so the card is ruled out first. While the
    // card folder does not resolve, nothing counts as on the card.
    return !onCard && isInside(resolvedHostPath, resolvedPath(handsetPath(QStringLiteral("/"))));
}

HeldFolder::HeldFolder(Area area, const QByteArray &hostFolder)
{
    // Links in hostFolder are followed here; the area check below looks at the folder they led to,
    // which is the one kept open.
    const int fd = ::open(hostFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_outcome = outcomeOfErrno();
        return;
    }
    m_resolved = resolvedOf(fd);
    if (!contains(area, m_resolved)) {
        ::close(fd);
        m_outcome = Outcome::Outside;
        return;
    }
    m_fd = fd;
    m_outcome = Outcome::Done;
}

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
HeldFolder::HeldFolder(HeldFolder &&other) noexcept
    : m_outcome(other.m_outcome), m_fd(std::exchange(other.m_fd, -1)),
      m_resolved(std::move(other.m_resolved))
{
}

HeldFolder &HeldFolder::operator=(HeldFolder &&other) noexcept
{
    // On a self-move the descriptor would be closed and its stale number kept.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_outcome = other.m_outcome;
        m_fd = std::exchange(other.m_fd, -1);
        m_resolved = std::move(other.m_resolved);
    }
    return *this;
}

QString HeldFolder::pathTo(const QByteArray &name) const
{
    // Leads into the held folder even after a rename, but works only in this process and while the
    // descriptor is open.
    return QStringLiteral("/proc/self/fd/%1/").arg(m_fd) + QFile::decodeName(name);
}

AreaFile read(Area area, const QString &handsetFile)
{
    QByteArray content;
    AreaFile file = read(area, handsetFile, [&content](int fd, const AreaFile &) {
        QFile reader;
        // DontCloseHandle leaves the descriptor to the other read, which closes it after consume
        // returns.
        if (!reader.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return false;
        content = reader.readAll();
        return reader.error() == QFileDevice::NoError;
    });
    if (file.outcome == Outcome::Done)
        file.content = std::move(content);
    return file;
}

AreaFile read(Area area, const QString &handsetFile,
              const std::function<bool(int fd, const AreaFile &file)> &consume)
{
    AreaFile file;
    const int fd = RegularFile::open(handsetPath(handsetFile));
    if (fd < 0) {
        file.outcome = errno == ENOENT ? Outcome::Missing : Outcome::Refused;
        return file;
    }
    // Folder and name come from the file that was opened, not from the path asked for, which may
    // have gone through links.
    const QByteArray resolved = resolvedOf(fd);
    file.folder = HeldFolder(area, folderPart(resolved));
    file.name = namePart(resolved);
    struct stat named {
    };
    if (!file.folder.isHeld()) {
        // The file did open, so a folder missing now means that things moved meanwhile; Missing
        // would wrongly say that there was no file.
        file.outcome =
            file.folder.outcome() == Outcome::Missing ? Outcome::Outside : file.folder.outcome();
    } else if (::fstat(fd, &file.status) != 0 ||
               ::fstatat(file.folder.fd(), file.name.constData(), &named, AT_SYMLINK_NOFOLLOW) !=
                   0 ||
               !sameFile(file.status, named)) {
        file.outcome = Outcome::Outside;
    } else {
        file.outcome = consume(fd, file) ? Outcome::Done : Outcome::Failed;
    }
    ::close(fd);
    return file;
}

Outcome removeFolder(const HeldFolder &folder, const QByteArray &goesFirst, bool *partly)
{
    *partly = false;
    if (!folder.isHeld())
        return folder.outcome();
    QByteArray name;
    int parent = parentHolding(folder, &name);
    if (parent < 0)
        return Outcome::Outside;
    bool removedAny = false;
    // The order matters: when goesFirst will not go, the && stops here and the other contents stay
    // untouched.
    const bool emptied =
        (goesFirst.isEmpty() || removeBelow(folder.fd(), goesFirst, &removedAny)) &&
        removeContents(folder.fd(), &removedAny);
    Outcome outcome = Outcome::Failed;
    if (emptied) {
        // The name is looked at again: a folder swapped in meanwhile is not removed.
        ::close(parent);
        parent = parentHolding(folder, &name);
        if (parent < 0)
            outcome = Outcome::Outside;
        else if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0)
            outcome = Outcome::Done;
    }
    if (parent >= 0)
        ::close(parent);
    *partly = outcome != Outcome::Done && removedAny;
    return outcome;
}
} // namespace StorageArea
