/*
 * Reads a picture through QImageReader with only the PNG format allowed.
 */
#include "look/ownpicture.h"

#include <QImageReader>

QPixmap ownPicture(const QString &pngFile)
{
    QImageReader reader(pngFile, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
