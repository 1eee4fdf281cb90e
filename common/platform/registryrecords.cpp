/*
 * Treats registry files as lists of byte lines and cuts MIDlet numbers and the card id out of them
 * by position. linesOf keeps the line ends, so joining its lines restores the content, while the
 * functions that compare or cut text strip them first. groupMidletNumber links the INI view to the
 * record view: it finds a group's header, checks that a whole record starts there and takes the
 * number from that record.
 */
#include "platform/registryrecords.h"

#include "platform/handsetroot.h"
#include "platform/registries.h"
#include "platform/regularfile.h"

namespace Registries
{
namespace
{
constexpr int midletFrom = 10;
constexpr int cardIdLine = 12;
constexpr int cardIdFrom = 8;
constexpr int cardIdLength = 15;

// Characters from..from+length-1 of a line (counted from 1), without its line end.
QByteArray characters(const QByteArray &line, int from, int length)
{
    // mid counts from 0: from 10 with length 5 takes bytes 9 to 13. A line that ends early gives
    // fewer bytes or none.
    return withoutLineEnd(line).mid(from - 1, length);
}
} // namespace

QList<QByteArray> readLines(const QString &handsetFile)
{
    return linesOf(RegularFile::bytes(handsetPath(handsetFile)));
}

QList<QByteArray> linesOf(const QByteArray &data)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype end = data.indexOf('\n', start);
        const qsizetype next = end < 0 ? data.size() : end + 1;
        lines.append(data.mid(start, next - start));
        start = next;
    }
    return lines;
}

QByteArray withoutLineEnd(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(line.endsWith("\r\n") ? 2 : 1);
    return line;
}

Records splitRecords(const QList<QByteArray> &lines)
{
    Records split;
    // Integer division rounds down: 50 lines give 46, so two records and a tail of 4 lines.
    const qsizetype whole = lines.size() / recordLineCount * recordLineCount;
    for (qsizetype at = 0; at < whole; at += recordLineCount)
        split.records.append(lines.mid(at, recordLineCount));
    split.tail = lines.mid(whole);
    return split;
}

QByteArray recordMidletNumber(const Record &record)
{
    if (record.size() < midletLineOfRecord)
        return {};
    return characters(record.at(midletLineOfRecord - 1), midletFrom, midletNumberLength);
}

bool recordBelongsTo(const Record &record, const QByteArray &midletNumber)
{
    // Without the length check an empty number would match a record whose tenth line is too short
    // to hold one.
    return midletNumber.size() == midletNumberLength && recordMidletNumber(record) == midletNumber;
}

bool midletLineBelongsTo(QByteArrayView tenthLine, const QByteArray &midletNumber)
{
    if (tenthLine.endsWith('\n'))
        tenthLine.chop(tenthLine.endsWith("\r\n") ? 2 : 1);
    // sliced must stay within the view, so the size is tested first: 9 + 5 = 14 bytes are needed.
    return midletNumber.size() == midletNumberLength &&
           tenthLine.size() >= midletFrom - 1 + midletNumberLength &&
           tenthLine.sliced(midletFrom - 1, midletNumberLength) == midletNumber;
}

QByteArray groupMidletNumber(const QList<QByteArray> &registryLines, const QString &group)
{
    const QByteArray header = '[' + group.toUtf8() + ']';
    for (qsizetype at = 0; at < registryLines.size(); ++at) {
        QByteArray line = withoutLineEnd(registryLines.at(at)).trimmed();
        // A UTF-8 byte order mark before the first header would spoil the comparison; the stored
        // line keeps it.
        if (at == 0 && line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3).trimmed();
        if (line != header)
            continue;
        // Records begin at indexes 0, 23, 46 and so on. The first matching header decides, and no
        // later one is tried.
        if (at % recordLineCount != 0 || at + recordLineCount > registryLines.size())
            return {};
        return recordMidletNumber(registryLines.mid(at, recordLineCount));
    }
    return {};
}

QByteArray cardIdOf(const QList<QByteArray> &cardRegistryLines)
{
    if (cardRegistryLines.isEmpty())
        return {};
    const qsizetype line = qMin<qsizetype>(cardIdLine, cardRegistryLines.size());
    return characters(cardRegistryLines.at(line - 1), cardIdFrom, cardIdLength);
}

QByteArray readCardId()
{
    return cardIdOf(readLines(cardRegistry()));
}
} // namespace Registries
