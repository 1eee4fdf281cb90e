#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The line views of the handset's registries: registry records, the card id, and the lines
// of any registry or index file. Lines are bytes as read, whole (each program applies its own
// length limits), so a rewrite can give them back byte for byte.
namespace Registries
{
// The lines of a file at a handset path, each with its line end ("\n") where it has one, so the
// last line may lack it. A missing file, or one that is not a regular file, gives none.
QList<QByteArray> readLines(const QString &handsetFile);
// The same lines of a file's content.
QList<QByteArray> linesOf(const QByteArray &content);
// A line without its line end ("\n", or "\r\n").
QByteArray withoutLineEnd(QByteArray line);

// InstalledDB and CardRegistry are also sequences of records of exactly this many lines, the
// first starting at line 1.
constexpr int recordLineCount = 23;

using Record = QList<QByteArray>;

struct Records {
    QList<Record> records;
    // The lines after the last whole record.
    QList<QByteArray> tail;
};
Records splitRecords(const QList<QByteArray> &lines);

// The MIDlet number a record belongs to: characters 10 to 14 of its tenth line (shorter, or
// empty, when that line is shorter).
QByteArray recordMidletNumber(const Record &record);
// True when the record belongs to the MIDlet with this 5-character number.
bool recordBelongsTo(const Record &record, const QByteArray &midletNumber);
// The same from the record's tenth line alone (with or without its line end).
bool midletLineBelongsTo(QByteArrayView tenthLine, const QByteArray &midletNumber);
// The line of a record that carries its MIDlet number, counted from 1.
constexpr int midletLineOfRecord = 10;

// The MIDlet number of a Java application's group: that of the record whose first line is the
// group's header "[group]" (the first such header in the file). Empty when the header does not
// begin a whole record.
QByteArray groupMidletNumber(const QList<QByteArray> &registryLines, const QString &group);

// The card id: characters 8 to 22 of line 12 of CardRegistry; of its last line when it has
// fewer lines; empty for an empty file.
QByteArray cardIdOf(const QList<QByteArray> &cardRegistryLines);
// The card id read from the card registry file.
QByteArray readCardId();
} // namespace Registries
