/*
 * Lays out and paints wrapped text as rows of equal height. linesFor() holds the wrapped lines for
 * the last width asked for, and height, painting and resizing all go through it, so they agree on
 * the rows.
 */
#include "textpage.h"

#include "widgets/textwrap.h"

#include <QPaintEvent>
#include <QPainter>

TextPage::TextPage(const QString &text, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), pageText(text), alignment(alignment)
{
}

int TextPage::lineHeight() const
{
    return fontMetrics().height();
}

int TextPage::heightForWidth(int width) const
{
    return int(linesFor(width).size()) * lineHeight();
}

const QStringList &TextPage::linesFor(int width) const
{
    // The width starts at -1, so the first request wraps the text.
    if (width != wrappedWidth) {
        wrappedWidth = width;
        wrapped = wrappedLines(pageText, font(), width);
    }
    return wrapped;
}

void TextPage::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QStringList &lines = linesFor(width());
    const int step = lineHeight();
    // With rows of 16 pixels, an area from 40 to 100 paints rows 2 to 6.
    const int first = qMax(0, event->rect().top() / step);
    const int last = qMin(int(lines.size()) - 1, event->rect().bottom() / step);
    for (int i = first; i <= last; ++i)
        p.drawText(QRect(0, i * step, width(), step),
                   int(alignment) | Qt::AlignVCenter | Qt::TextSingleLine, lines.at(i));
}

void TextPage::resizeEvent(QResizeEvent *event)
{
    // The height follows the text at the new width.
    const int wanted = heightForWidth(width());
    // resize() brings a further resize event; the height then matches, which ends the recursion.
    if (height() != wanted)
        resize(width(), wanted);
    QWidget::resizeEvent(event);
}
