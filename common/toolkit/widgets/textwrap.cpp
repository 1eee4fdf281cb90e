#include "widgets/textwrap.h"

#include <QTextLayout>

namespace
{

constexpr QChar ZeroWidthSpace(0x200B); // a break may follow
constexpr QChar WordJoiner(0x2060);     // no break on either side

// The paragraph with hints for the line breaker: a word that names a path ("/" in it) breaks
// only after its separators, so between names rather than inside one, and the arrow "->"
// never splits. The hints take no room.
QString withBreakHints(const QString &paragraph)
{
    QString hinted;
    hinted.reserve(paragraph.size() * 2);
    qsizetype wordStart = 0;
    bool inPath = false;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const QChar c = paragraph.at(i);
        if (c.isSpace()) {
            hinted += c;
            wordStart = i + 1;
            continue;
        }
        if (i == wordStart) {
            inPath = false;
            for (qsizetype j = i; j < paragraph.size() && !paragraph.at(j).isSpace(); ++j)
                inPath = inPath || paragraph.at(j) == QLatin1Char('/');
        }
        hinted += c;
        const QChar next = i + 1 < paragraph.size() ? paragraph.at(i + 1) : QChar();
        if (next.isNull() || next.isSpace())
            continue;
        if (inPath)
            hinted += c == QLatin1Char('/') ? ZeroWidthSpace : WordJoiner;
        else if (c == QLatin1Char('-') && next == QLatin1Char('>'))
            hinted += WordJoiner;
    }
    return hinted;
}

QString withoutHints(QString line)
{
    return line.remove(ZeroWidthSpace).remove(WordJoiner);
}

} // namespace

QStringList wrappedLines(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        const QString hinted = withBreakHints(paragraph);
        QTextLayout layout(hinted, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(qMax(1, width));
            lines << withoutHints(hinted.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}
