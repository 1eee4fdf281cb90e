#pragma once

#include <QByteArray>

#include <sys/types.h>

// A folder held open from the moment the user saw it to the act on it: every command is run
// on the descriptor (a child is given "/proc/self/fd/N/NAME", the file manager itself uses the
// openat family), so a name swapped for a link in between changes nothing but the name. It
// keeps the handset path the user saw, for what is shown and traced.
class HeldFolder
{
public:
    HeldFolder() = default;
    // The folder at the handset path, links on the way followed; not open when there is none.
    static HeldFolder open(const QByteArray &handsetPath);
    // The folder named name in this one, a link of that name followed.
    HeldFolder openInside(const QByteArray &name, const QByteArray &handsetPath) const;
    // A second hold on the same folder.
    HeldFolder duplicate() const;

    HeldFolder(HeldFolder &&other) noexcept;
    HeldFolder &operator=(HeldFolder &&other) noexcept;
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;
    ~HeldFolder();

    bool isOpen() const { return descriptor >= 0; }
    int fd() const { return descriptor; }
    // The handset path the folder was seen at.
    const QByteArray &path() const { return shownPath; }
    // What a child is given for the entry named name in the folder ("/proc/self/fd/N/name"),
    // or for the folder itself when name is empty.
    QByteArray childPath(const QByteArray &name = QByteArray()) const;
    // Whether both hold one folder.
    bool isSameFolder(const HeldFolder &other) const;
    // Whether the folder is the entry named name in folder, or lies below it.
    bool liesWithin(const HeldFolder &folder, const QByteArray &name) const;

private:
    HeldFolder(int fd, const QByteArray &path) : descriptor(fd), shownPath(path) {}

    int descriptor = -1;
    QByteArray shownPath;
};

// Removes the entry named name in the folder open as folderFd, a folder with all it holds;
// links are removed, never followed. False when something stayed.
bool removeTree(int folderFd, const QByteArray &name);
// Whether the folder named name in the folder open as folderFd holds a link anywhere below it.
bool holdsLink(int folderFd, const QByteArray &name);
