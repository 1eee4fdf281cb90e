#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

// The two storage areas of the handset, kept apart by what paths resolve to when the suite
// acts: the memory card ("/mmc/mmca1" and all below it) and phone memory (the rest of the
// handset). A file belongs to an area when, every link on its way resolved at that moment, it
// lies inside the area: a card file that is, or passes through, a link leading off the card is
// not the card's, and a phone file that leads onto the card is not the phone's.
namespace StorageArea
{
enum class Area { Phone, Card };

// The area of a host path that is already resolved (no link in it); false for neither.
bool contains(Area area, const QByteArray &resolvedHostPath);

enum class Outcome {
    Done,    // read, or removed
    Missing, // nothing at the name (a dangling link too)
    Outside, // it resolves outside the area, or changed while it was checked
    Refused, // no regular file (a FIFO, a folder), too large
    Failed,  // the file system refused (read-only, permissions); with errno
};

// A folder held open from the check to the act: what a name in it means cannot change
// meanwhile. Closed when it goes.
class HeldFolder
{
public:
    HeldFolder() = default;
    // Opens the folder at a host path (links on the way followed) and checks that it resolves
    // inside the area.
    HeldFolder(Area area, const QByteArray &hostFolder);
    ~HeldFolder();
    HeldFolder(HeldFolder &&other) noexcept;
    HeldFolder &operator=(HeldFolder &&other) noexcept;
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;

    Outcome outcome() const { return m_outcome; }
    bool isHeld() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Where it resolved to when it was opened.
    QByteArray resolved() const { return m_resolved; }
    // A path to a name in the held folder that reaches it through the descriptor, for calls
    // that take paths.
    QString pathTo(const QByteArray &name) const;

private:
    Outcome m_outcome = Outcome::Missing;
    int m_fd = -1;
    QByteArray m_resolved;
};

// A file of an area opened for reading, its folder held: what was checked is what is read and
// what a rewrite replaces.
struct AreaFile {
    Outcome outcome = Outcome::Missing;
    QByteArray content;
    HeldFolder folder; // the folder the file resolved to
    QByteArray name;   // its name there (the file itself, never a link)
    struct stat status {
    };
};

// Reads a regular file at a handset path (of at most RegularFile::maxBytes) when it resolves
// inside the area.
AreaFile read(Area area, const QString &handsetFile);
// The same, but the checked file is given to consume open as fd (beside what was found of it,
// content left empty) in place of being read: Done when consume returns true, else Failed.
AreaFile read(Area area, const QString &handsetFile,
              const std::function<bool(int fd, const AreaFile &file)> &consume);

// Deletes a held folder with everything in it, each entry through the descriptor of the folder
// above it, links removed and never followed. goesFirst (a path below the folder, or empty)
// goes before anything else, so a removal that stops halfway never leaves it behind. Done when
// the folder is gone; Failed when nothing, or only part (partly set), went; Outside when the
// folder's name no longer leads to the folder held.
Outcome removeFolder(const HeldFolder &folder, const QByteArray &goesFirst, bool *partly);
} // namespace StorageArea
