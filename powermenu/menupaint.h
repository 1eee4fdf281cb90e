#pragma once

#include <QtGlobal>

class QImage;
class QPainter;
class QRect;

// The menu's painting from conf.ini's values, whatever they are: each shape is drawn only
// where it meets the device, so a size or offset near the int limit costs no more than the
// picture's own size.

// A rectangle at x, y of width by height, held in 64 bits so that an edge beyond int (x +
// width with both near the limit) is still where the values put it.
struct Field {
    qint64 x = 0;
    qint64 y = 0;
    qint64 width = 0;
    qint64 height = 0;
};

// Draws the highlight of field where it meets picture, in the painter's pen colour: a dotted
// one-pixel focus rectangle while the field is chosen, a smooth rounded one once it is
// pressed. Either covers exactly the field's width by height pixels; a field of no size, or a
// negative one, draws nothing.
void drawHighlight(QPainter &painter, const QRect &picture, const Field &field, bool pressed);

// Draws the part of image that lies on device when image's top-left corner is at x, y.
void drawImageAt(QPainter &painter, const QRect &device, qint64 x, qint64 y, const QImage &image);
