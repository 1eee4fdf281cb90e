/*
 * Holds folders by descriptor and compares, searches and removes what lies in them with the openat
 * family, starting from the held folder instead of a full path. Each HeldFolder owns its
 * descriptor: a move hands it over, and the destructor closes it. removeTree and holdsLink recurse
 * through forEachEntry, which keeps one descriptor open per level while they go down.
 */
#include "heldfolder.h"

#include "platform/handsetroot.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
// O_DIRECTORY makes the open fail for anything but a folder. Links are followed unless the caller
// adds O_NOFOLLOW.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

bool sameInode(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
} // namespace

HeldFolder HeldFolder::open(const QByteArray &handsetPath)
{
    return HeldFolder(::open(::handsetPath(handsetPath).constData(), FolderFlags), handsetPath);
}

HeldFolder HeldFolder::openInside(const QByteArray &name, const QByteArray &handsetPath) const
{
    if (!isOpen() || name.isEmpty())
        return HeldFolder();
    return HeldFolder(::openat(descriptor, name.constData(), FolderFlags), handsetPath);
}

HeldFolder HeldFolder::duplicate() const
{
    if (!isOpen())
        return HeldFolder();
    // A plain dup would lose the close-on-exec flag. Each hold closes its own descriptor.
    return HeldFolder(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0), shownPath);
}

HeldFolder::HeldFolder(HeldFolder &&other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), shownPath(std::move(other.shownPath))
{
}

HeldFolder &HeldFolder::operator=(HeldFolder &&other) noexcept
{
    // Without this test, assigning an object to itself would close the descriptor it goes on
    // holding.
    if (this != &other) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        shownPath = std::move(other.shownPath);
    }
    return *this;
}

HeldFolder::~HeldFolder()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

QByteArray HeldFolder::childPath(const QByteArray &name) const
{
    // Descriptor 7 and the name a.txt give /proc/self/fd/7/a.txt. "self" is whichever process uses
    // the path, so a child needs the folder open under the same number.
    const QByteArray folder = "/proc/self/fd/" + QByteArray::number(descriptor);
    return name.isEmpty() ? folder : folder + '/' + name;
}

bool HeldFolder::isSameFolder(const HeldFolder &other) const
{
    struct stat a, b;
    return isOpen() && other.isOpen() && ::fstat(descriptor, &a) == 0 &&
           ::fstat(other.descriptor, &b) == 0 && sameInode(a, b);
}

bool HeldFolder::liesWithin(const HeldFolder &folder, const QByteArray &name) const
{
    struct stat entry;
    if (!isOpen() || !folder.isOpen() ||
        ::fstatat(folder.descriptor, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(entry.st_mode))
        return false;
    // Up from this folder to the root, one ".." at a time.
    int at = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    bool within = false;
    // For an entry /a/b and this folder at /a/b/c, the first step compares c, the second b, which
    // matches. The root is its own parent, so equal inodes of here and up end the climb.
    for (int steps = 0; at >= 0 && steps < 4096 && !within; ++steps) {
        struct stat here, up;
        const int parent = ::openat(at, "..", FolderFlags);
        const bool known = ::fstat(at, &here) == 0 && parent >= 0 && ::fstat(parent, &up) == 0;
        within = known && sameInode(here, entry);
        ::close(at);
        at = parent;
        if (!known || sameInode(here, up))
            break;
    }
    if (at >= 0)
        ::close(at);
    return within;
}

namespace
{
// Calls visit(folderFd, entryName, isFolder) for every entry of the folder named name, links
// not followed; false when the folder cannot be read.
template <class Visit> bool forEachEntry(int folderFd, const QByteArray &name, Visit visit)
{
    const int fd = ::openat(folderFd, name.constData(), FolderFlags | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // On success the stream owns fd and closedir closes it; until then fd still serves the
    // lookups.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool whole = true;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray entry(e->d_name);
        if (entry == "." || entry == "..")
            continue;
        struct stat st;
        const bool isFolder =
            ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        if (!visit(fd, entry, isFolder)) {
            whole = false;
            break;
        }
    }
    ::closedir(dir);
    return whole;
}
} // namespace

bool removeTree(int folderFd, const QByteArray &name)
{
    struct stat st;
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(folderFd, name.constData(), 0) == 0;
    // Results from below are not needed: removing a folder that is not empty fails, so anything
    // left shows in the last call.
    forEachEntry(folderFd, name, [](int fd, const QByteArray &entry, bool) {
        removeTree(fd, entry);
        return true;
    });
    return ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0;
}

bool holdsLink(int folderFd, const QByteArray &name)
{
    bool found = false;
    forEachEntry(folderFd, name, [&found](int fd, const QByteArray &entry, bool isFolder) {
        struct stat st;
        // isFolder is false for a link to a folder, so such a link is found here and not entered.
        found = isFolder ? holdsLink(fd, entry)
                         : ::fstatat(fd, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                               S_ISLNK(st.st_mode);
        return !found;
    });
    return found;
}
