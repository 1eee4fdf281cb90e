#pragma once

#include <QByteArray>

// Taking a MIDlet suite off the handset's index and registry, and exporting its JAR.
namespace SuiteRemoval
{
// Where a suite is stored: its index and registry.
enum Where { Phone = 0, Card = 1 };

// The lines of an index without those of the MIDlet number (its first five characters; a
// number that is not five characters long matches none), the others unchanged and in order.
QByteArray indexWithout(const QByteArray &content, const QByteArray &midletNumber);
// The lines of a registry without the 23-line records of the MIDlet number; lines after the
// last whole record stay as they are.
QByteArray registryWithout(const QByteArray &content, const QByteArray &midletNumber);

// Removes the suite from the index and then the registry of its storage area; each file is
// replaced whole or left as it was. Any other where does nothing.
void clearReg(const QByteArray &midletNumber, int where, const QByteArray &cardId);

// Copies the JAR at this handset path into the export folder under its own name, replacing an
// older copy only once the new one is whole. False when it could not.
bool exportJar(const QByteArray &jarPath);
} // namespace SuiteRemoval
