/*
 * Shows a pixmap unscaled from the top left corner; setPixmap resizes the widget to the picture,
 * and a fixed width or height limits that resize.
 */
#include "widgets/zimage.h"

#include <QPainter>

ZImage::ZImage(QWidget *parent, const char *name, int /*flags*/) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(0, 0);
}

void ZImage::setPixmap(const QPixmap &pixmap)
{
    picture = pixmap;
    updateGeometry();
    resize(picture.size());
    update();
}

void ZImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture);
}
