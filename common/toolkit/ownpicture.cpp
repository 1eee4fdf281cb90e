/*
 * Turns the bytes RegularFile reads from a PNG into a pixmap.
 */
#include "ownpicture.h"

#include "regularfile.h"

#include <QImage>

QPixmap ownPicture(const QString &pngFile)
{
    return QPixmap::fromImage(QImage::fromData(RegularFile::bytes(pngFile), "PNG"));
}
