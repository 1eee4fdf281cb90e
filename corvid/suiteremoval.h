#pragma once

#include "javastorage.h"

#include <QByteArray>

#include <optional>

// Taking a MIDlet suite off the handset's index and registry, and exporting its JAR.
namespace SuiteRemoval
{
// Where a suite is stored: its index and registry.
enum Where { Phone = 0, Card = 1 };

// The rewrites read their files in blocks of this many bytes (a longer record grows the
// block); the content functions below take any other size, for tests.
constexpr qsizetype readBlockSize = qsizetype(1) << 20;

// The lines of an index without those of the MIDlet number (its first five characters; a
// number that is not five characters long matches none), the others unchanged and in order.
QByteArray indexWithout(const QByteArray &content, const QByteArray &midletNumber,
                        qsizetype blockSize = readBlockSize);
// The lines of a registry without the 23-line records of the MIDlet number; lines after the
// last whole record stay as they are.
QByteArray registryWithout(const QByteArray &content, const QByteArray &midletNumber,
                           qsizetype blockSize = readBlockSize);

// What a rewrite of one file did.
enum class Change {
    Done,      // the suite's lines are gone
    Unchanged, // the file holds none of them (or is not there): nothing to do
    Failed,    // the file could not be rewritten (it leads out of its storage area, the file
               // system refused) and is as it was
};

struct Cleared {
    Change index = Change::Unchanged;
    Change registry = Change::Unchanged;
    bool ok() const { return index != Change::Failed && registry != Change::Failed; }
};

// Removes the suite from the index and then the registry of its storage area; each file is
// replaced whole or left as it was, and only when it resolves inside that area. Any other
// where does nothing.
Cleared clearReg(const QByteArray &midletNumber, int where, const QByteArray &cardId);

struct Uninstalled {
    // Not there when the folder was not tried (the index or registry could not be rewritten).
    std::optional<JavaStorage::FolderRemoval> folder;
    Cleared registries;
    bool ok() const;
};

// Uninstalls a suite listed in the index of storage area where, so that the index and registry
// always agree with what is on disk: first the new index and registry are written aside (a
// failure there changes nothing), then the suite's folder is deleted when it is the suite's own
// (JavaStorage::isSuiteFolder, beside the folders every other suite's index line names on the
// phone and on the card), and only when it is gone, or is not the suite's own, do the new
// index and registry replace the old. A folder removed only partly keeps its line and record
// (its picture went first: it shows as damaged).
Uninstalled uninstall(const QByteArray &midletNumber, const QByteArray &folder, int where,
                      const QByteArray &cardId);

// Copies the JAR at this handset path into the export folder under its own name, replacing an
// older copy (or whatever entry holds that name) only once the new one is whole. Links are
// followed neither at the JAR nor at the copy, and neither may lie outside the handset. False
// when it could not.
bool exportJar(const QByteArray &jarPath);
} // namespace SuiteRemoval
