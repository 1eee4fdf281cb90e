#pragma once

#include <QByteArray>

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

// Removes the suite from the index and then the registry of its storage area; each file is
// replaced whole or left as it was. Any other where does nothing.
void clearReg(const QByteArray &midletNumber, int where, const QByteArray &cardId);

// Uninstalls a suite listed in the index of storage area where: deletes its folder when that
// is the suite's own (JavaStorage::isSuiteFolder, beside the folders every other suite's index
// line names on the phone and on the card), then clears it from that area's index and
// registry. A folder that is not the suite's own stays; the index lines and record go anyway.
void uninstall(const QByteArray &midletNumber, const QByteArray &folder, int where,
               const QByteArray &cardId);

// Copies the JAR at this handset path into the export folder under its own name, replacing an
// older copy (or whatever entry holds that name) only once the new one is whole. Links are
// followed neither at the JAR nor at the copy, and neither may lie outside the handset. False
// when it could not.
bool exportJar(const QByteArray &jarPath);
} // namespace SuiteRemoval
