/*
 * Prepares outside text for line records. recordField counts UTF-16 units: it blanks unwanted
 * characters and then has cut shorten the field. cappedLine counts UTF-8 bytes and shortens a
 * whole line. Both mark a cut with the same ellipsis.
 */
#include "platform/recordtext.h"

namespace
{
const QChar ellipsis(0x2026);

bool blanked(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString cut(const QString &text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    if (maxChars < 1)
        return QString();
    qsizetype keep = maxChars - 1;
    // A pair is not split: with maxChars 5 and a pair at units 3 and 4, keep drops from 4 to 3.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + ellipsis;
}
} // namespace

QString recordField(const QString &text, qsizetype maxChars)
{
    QString safe;
    safe.reserve(qMin(text.size(), maxChars));
    // Stops once safe exceeds maxChars, which is enough for cut to see that the text is too long.
    for (qsizetype i = 0; i < text.size() && safe.size() <= maxChars; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const QChar low = text.at(++i);
            if (blanked(QChar::surrogateToUcs4(c, low)))
                safe.append(QLatin1Char(' '));
            else
                safe.append(c).append(low);
            continue;
        }
        safe.append(blanked(c.unicode()) ? QChar(QLatin1Char(' ')) : c);
    }
    return cut(safe, maxChars);
}

QByteArray cappedLine(const QString &line, qsizetype maxBytes)
{
    QByteArray bytes = line.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // The mark takes 3 bytes, so a limit of 4096 leaves 4093 for the text.
    const QByteArray mark = QString(ellipsis).toUtf8();
    qsizetype keep = qMax<qsizetype>(maxBytes - mark.size(), 0);
    // Back to the start of a character: UTF-8 continuation bytes are 10xxxxxx.
    while (keep > 0 && (uchar(bytes.at(keep)) & 0xC0) == 0x80)
        --keep;
    bytes.truncate(keep);
    return bytes + mark;
}
