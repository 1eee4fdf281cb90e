#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The lines of a MIDlet index (JAMInfo/index): one installed MIDlet suite per line, six fields
// separated by "||".
namespace Registries
{
struct IndexLine {
    QByteArray midletNumber; // 5 characters: the suite's key
    QByteArray name;         // display name, UTF-8
    QByteArray vendor;
    QByteArray version;
    QByteArray folder;  // absolute path of the suite's folder
    QByteArray jarName; // base name of the JAR file, without ".jar"

    // The suite lies on the memory card (its folder is under "/mmc/mmca1").
    bool onCard() const;
};

// Splits a line, its line end removed: each field runs to the next "||", the last one to the
// end of the line (so it may hold "||" itself); missing fields are empty.
IndexLine splitIndexLine(const QByteArray &line);

// True when the line belongs to the MIDlet with this 5-character number: its first five
// characters are the number.
bool indexLineBelongsTo(QByteArrayView line, const QByteArray &midletNumber);

// True when a suite's folder lies on the memory card: its tenth character is "1", as for every
// path under "/mmc/mmca1".
bool isCardFolder(const QByteArray &folder);
} // namespace Registries
