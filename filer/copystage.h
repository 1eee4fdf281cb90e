#pragma once

#include "heldfolder.h"

#include <QByteArray>

#include <memory>

// Where a copy is made before it takes its name: a private folder inside the destination. A
// copy that fails or is stopped thus leaves nothing half made and takes away only what it made
// itself (never what another paste made meanwhile), and it never writes through a link that
// was at the name: the whole copy takes the name in one rename.
class CopyStage
{
public:
    // A fresh stage for the entry named entry in the destination; null when none can be made.
    // replacing: the entry may take the place of what holds its name (the user agreed).
    static std::shared_ptr<CopyStage> make(const HeldFolder &destination, const QByteArray &entry,
                                           bool replacing);
    // The stage goes with all it still holds.
    ~CopyStage();
    CopyStage(const CopyStage &) = delete;
    CopyStage &operator=(const CopyStage &) = delete;

    // The stage's name in the destination folder.
    const QByteArray &folderName() const { return name; }
    // The handset path of the destination folder.
    QByteArray destinationPath() const { return destination.path(); }
    // After a whole copy: gives the entry its name. False, with the reason written to logFd,
    // when the name was taken meanwhile (and not to be replaced) or cannot be taken.
    bool place(int logFd);

private:
    CopyStage(HeldFolder destination, const QByteArray &name, const QByteArray &entry,
              bool replacing);

    HeldFolder destination;
    QByteArray name;
    QByteArray entry;
    bool replacing;
};
