/*
 * Draws a line of text above a progress bar. setProgress stores the text and the fill in
 * thousandths, then requests the repaint in which paintEvent draws both.
 */
#include "progressview.h"

#include "look/zlook.h"

#include <QPainter>

namespace
{
constexpr int BarHeight = 8;
constexpr int Gap = 3;
} // namespace

ProgressView::ProgressView(QWidget *parent) : QWidget(parent) {}

void ProgressView::setProgress(qint64 done, qint64 total, const QString &text)
{
    // Multiplying first keeps the fraction: 3 of 8 gives 375. A total of 0 leaves the bar empty.
    filled = total > 0 ? int(qBound(qint64(0), done * 1000 / total, qint64(1000))) : 0;
    shownText = text;
    update();
}

QSize ProgressView::sizeHint() const
{
    return QSize(200, fontMetrics().height() + Gap + BarHeight);
}

void ProgressView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int textHeight = fontMetrics().height();
    p.setPen(ZLook::text());
    p.drawText(QRect(0, 0, width(), textHeight), Qt::AlignLeft | Qt::AlignVCenter, shownText);
    const QRect bar(0, textHeight + Gap, width(), BarHeight);
    p.fillRect(bar, ZLook::background());
    p.fillRect(QRect(bar.topLeft(), QSize(bar.width() * filled / 1000, bar.height())),
               ZLook::accent());
    p.setPen(ZLook::line());
    // A one-pixel outline reaches one pixel past its rectangle, hence the -1.
    p.drawRect(bar.adjusted(0, 0, -1, -1));
}
