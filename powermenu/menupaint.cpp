#include "menupaint.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace
{

qint64 rightOf(const Field &f)
{
    return f.x + f.width - 1;
}

qint64 bottomOf(const Field &f)
{
    return f.y + f.height - 1;
}

// The pixels of field that lie on area; empty when they are none.
QRect visiblePart(const Field &f, const QRect &area)
{
    if (f.width <= 0 || f.height <= 0)
        return {};
    const qint64 left = std::max<qint64>(f.x, area.left());
    const qint64 top = std::max<qint64>(f.y, area.top());
    const qint64 right = std::min<qint64>(rightOf(f), area.right());
    const qint64 bottom = std::min<qint64>(bottomOf(f), area.bottom());
    if (left > right || top > bottom)
        return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

// Every other pixel of field's outline, counted from its top-left corner, where it lies on
// visible (field's part of the picture).
void drawFocusRect(QPainter &painter, const Field &f, const QRect &visible)
{
    QPolygon dots;
    auto dot = [&](int x, int y) {
        if ((x - f.x + y - f.y) % 2 == 0)
            dots << QPoint(x, y);
    };
    const bool topShows = visible.top() == f.y;
    const bool bottomShows = visible.bottom() == bottomOf(f) && bottomOf(f) != f.y;
    const bool leftShows = visible.left() == f.x;
    const bool rightShows = visible.right() == rightOf(f) && rightOf(f) != f.x;
    for (int x = visible.left(); x <= visible.right(); ++x) {
        if (topShows)
            dot(x, visible.top());
        if (bottomShows)
            dot(x, visible.bottom());
    }
    for (int y = visible.top() + topShows; y <= visible.bottom() - bottomShows; ++y) {
        if (leftShows)
            dot(visible.left(), y);
        if (rightShows)
            dot(visible.right(), y);
    }
    painter.drawPoints(dots);
}

// A one-pixel pen along a rectangle half a pixel inside the field's edges covers the field's
// pixels; antialiasing smooths the corners, and the clip to the field's visible part cuts off
// the faint overshoot of the stroked corners.
void drawPressedRect(QPainter &painter, const Field &f, const QRect &visible)
{
    painter.save();
    painter.setClipRect(visible);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF along(qreal(f.x) + 0.5, qreal(f.y) + 0.5, qreal(f.width - 1), qreal(f.height - 1));
    painter.drawRoundedRect(along, 50, 50, Qt::RelativeSize);
    painter.restore();
}

} // namespace

void drawHighlight(QPainter &painter, const QRect &picture, const Field &field, bool pressed)
{
    const QRect visible = visiblePart(field, picture);
    if (visible.isEmpty())
        return;
    if (pressed)
        drawPressedRect(painter, field, visible);
    else
        drawFocusRect(painter, field, visible);
}

void drawImageAt(QPainter &painter, const QRect &device, qint64 x, qint64 y, const QImage &image)
{
    const QRect onDevice = visiblePart({x, y, image.width(), image.height()}, device);
    if (onDevice.isEmpty())
        return;
    const QRect source(int(onDevice.left() - x), int(onDevice.top() - y), onDevice.width(),
                       onDevice.height());
    painter.drawImage(onDevice.topLeft(), image, source);
}
