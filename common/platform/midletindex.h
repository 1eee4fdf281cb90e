#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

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
    // The display name as text: the field's UTF-8 decoded.
    QString displayName() const;
};

// Splits a line, its line end removed: each field runs to the next "||", the last one to the
// end of the line (so it may hold "||" itself); missing fields are empty.
IndexLine splitIndexLine(const QByteArray &line);

// The suites of an index's content, one a line in file order. A blank line names no suite and
// costs nothing; the last line may lack its line end.
QList<IndexLine> indexLinesOf(const QByteArray &content);

// True when the line belongs to the MIDlet with this 5-character number: its first five
// characters are the number.
bool indexLineBelongsTo(QByteArrayView line, const QByteArray &midletNumber);

// True when a suite's folder lies on the memory card: its tenth character is "1", as for every
// path under "/mmc/mmca1".
bool isCardFolder(const QByteArray &folder);
} // namespace Registries
