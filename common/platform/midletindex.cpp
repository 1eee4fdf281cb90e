/*
 * Cuts an index's content into lines and each line into its six fields, and answers whether a line
 * or folder belongs to a MIDlet or the card. Everything stays bytes until displayName decodes the
 * name.
 */
#include "platform/midletindex.h"

#include "platform/registries.h"
#include "platform/registryrecords.h"

#include <array>

namespace Registries
{
namespace
{
// In "/mmc/mmca1" index 9 holds the "1"; in "/mmc/movinand1" it holds an "n".
constexpr int cardMarkAt = 9; // the tenth character
} // namespace

bool IndexLine::onCard() const
{
    return isCardFolder(folder);
}

QString IndexLine::displayName() const
{
    return QString::fromUtf8(name);
}

QList<IndexLine> indexLinesOf(const QByteArray &content)
{
    QList<IndexLine> lines;
    for (qsizetype start = 0; start < content.size();) {
        const qsizetype end = content.indexOf('\n', start);
        // The line keeps its line end, which splitIndexLine removes.
        const qsizetype next = end < 0 ? content.size() : end + 1;
        const QByteArrayView line(content.constData() + start, next - start);
        if (line != "\n" && line != "\r\n")
            lines.append(splitIndexLine(line.toByteArray()));
        start = next;
    }
    return lines;
}

IndexLine splitIndexLine(const QByteArray &line)
{
    const QByteArray text = withoutLineEnd(line);
    IndexLine split;
    const std::array<QByteArray *, 6> fields{&split.midletNumber, &split.name,   &split.vendor,
                                             &split.version,      &split.folder, &split.jarName};
    qsizetype start = 0;
    for (size_t i = 0; i < fields.size() && start <= text.size(); ++i) {
        const bool last = i + 1 == fields.size();
        // The last field is not searched for a separator, so "a||b" stays whole there.
        const qsizetype end = last ? -1 : text.indexOf("||", start);
        if (end < 0) {
            *fields[i] = text.mid(start);
            break;
        }
        *fields[i] = text.mid(start, end - start);
        // A separator at the very end puts start at the text's size, and the next field becomes
        // empty.
        start = end + 2;
    }
    return split;
}

bool indexLineBelongsTo(QByteArrayView line, const QByteArray &midletNumber)
{
    // Without the length test an empty number would match every line, and "0001" would match
    // "00012".
    return midletNumber.size() == midletNumberLength && line.startsWith(midletNumber);
}

bool isCardFolder(const QByteArray &folder)
{
    return folder.size() > cardMarkAt && folder.at(cardMarkAt) == '1';
}
} // namespace Registries
