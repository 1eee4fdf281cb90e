#include "textpage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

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
    if (width == wrappedWidth)
        return wrapped;
    wrappedWidth = width;
    wrapped.clear();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : pageText.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            wrapped << QString();
            continue;
        }
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(qMax(1, width));
            wrapped << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return wrapped;
}

void TextPage::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QStringList &lines = linesFor(width());
    const int step = lineHeight();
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
    if (height() != wanted)
        resize(width(), wanted);
    QWidget::resizeEvent(event);
}
