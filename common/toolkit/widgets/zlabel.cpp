/*
 * Draws a wrapped text and keeps the widget's height in step with it. Changes that affect the size
 * go through refit, which tells a surrounding layout and resizes the label itself. linesFor is the
 * common source of lines for measuring and painting, so the computed height matches what is drawn.
 * Outside a layout, resizeEvent corrects the height whenever the width changes.
 */
#include "widgets/zlabel.h"

#include "widgets/textwrap.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

ZLabel::ZLabel(QWidget *parent, const char *name, int flags, int widgetClass)
    : ZLabel(QString(), parent, name, flags, widgetClass)
{
}

ZLabel::ZLabel(const QString &text, QWidget *parent, const char *name, int /*flags*/,
               int /*widgetClass*/)
    : QWidget(parent), labelText(text)
{
    setObjectName(QString::fromLatin1(name));
    // The height is what the width leaves to the text; layouts ask heightForWidth.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refit();
}

void ZLabel::setText(const QString &text)
{
    if (text == labelText)
        return;
    labelText = text;
    refit();
    update();
}

void ZLabel::setAlignment(Qt::Alignment alignment)
{
    align = alignment;
    update();
}

void ZLabel::setAutoResize(bool on)
{
    autoResizing = on;
    refit();
}

void ZLabel::setPreferredWidth(int width)
{
    preferredWidth = width;
    refit();
}

void ZLabel::setLeading(int pixels)
{
    leading = pixels;
    refit();
    update();
}

int ZLabel::lineHeight() const
{
    return qMax(fontMetrics().height(), leading);
}

int ZLabel::naturalWidth() const
{
    // Measures each paragraph unwrapped and takes the widest plus one pixel: paragraphs of 40 and
    // 75 pixels give 76.
    int widest = 0;
    for (const QString &paragraph : labelText.split(QLatin1Char('\n')))
        widest = qMax(widest, fontMetrics().horizontalAdvance(paragraph));
    return widest + 1;
}

QStringList ZLabel::linesFor(int width) const
{
    return wrappedLines(labelText, font(), width);
}

QStringList ZLabel::shownLines() const
{
    return linesFor(contentsRect().width());
}

int ZLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // At least one line is counted, so an empty label keeps a line's height. Three lines of 16
    // pixels with margins of 2 above and below give 52.
    return qMax(1, int(linesFor(width - m.left() - m.right()).size())) * lineHeight() + m.top() +
           m.bottom();
}

QSize ZLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    int width = naturalWidth() + m.left() + m.right();
    if (preferredWidth > 0)
        width = qMin(width, preferredWidth);
    // A fixed width overrides both other limits: with a natural width of 300 and a preferred one
    // of 200 the hint is 200, but a label fixed at 120 reports 120.
    if (minimumWidth() == maximumWidth())
        width = minimumWidth();
    return QSize(width, heightForWidth(width));
}

QSize ZLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right(), lineHeight() + m.top() + m.bottom());
}

void ZLabel::refit()
{
    updateGeometry();
    // Without auto-resize the present width stands and only the height is fitted.
    const int width = autoResizing ? sizeHint().width() : this->width();
    resize(width, heightForWidth(width));
}

void ZLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        refit();
    QWidget::changeEvent(event);
}

bool ZLabel::inLayout() const
{
    const QWidget *parent = parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(this) >= 0;
}

void ZLabel::resizeEvent(QResizeEvent *event)
{
    // A new width (a fixed width set after the text) changes the height the text needs; a
    // layout asks heightForWidth itself.
    const int wanted = heightForWidth(width());
    // The resize leads to a nested resizeEvent, which finds the wanted height and stops. Inside a
    // layout the label leaves its size alone, as the two would otherwise work against each other.
    if (height() != wanted && !inLayout())
        resize(width(), wanted);
    QWidget::resizeEvent(event);
}

void ZLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QStringList lines = linesFor(area.width());
    const int step = lineHeight();
    const int block = int(lines.size()) * step;
    int y = area.top();
    // With an area 100 high and three lines of 20, centring starts 20 pixels down and bottom
    // alignment 40. Text taller than the area gives a negative offset and starts above it.
    if (align & Qt::AlignVCenter)
        y += (area.height() - block) / 2;
    else if (align & Qt::AlignBottom)
        y += area.height() - block;
    const int horizontal = int(align & Qt::AlignHorizontal_Mask);
    for (const QString &line : lines) {
        // Each line is already wrapped, so it is drawn as a single line; an alignment without a
        // horizontal part falls back to left.
        p.drawText(QRect(area.left(), y, area.width(), step),
                   (horizontal ? horizontal : int(Qt::AlignLeft)) | Qt::AlignVCenter |
                       Qt::TextSingleLine,
                   line);
        y += step;
    }
}
