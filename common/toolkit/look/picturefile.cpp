/*
 * Decodes pictures from bytes already in memory, giving a null one for an empty read.
 */
#include "look/picturefile.h"

#include "platform/pictureformat.h"
#include "platform/regularfile.h"

#include <QBuffer>
#include <QImageReader>

QImage imageFile(const QString &hostPath)
{
    QByteArray bytes = RegularFile::bytes(hostPath);
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    const char *format = pictureFormatOf(bytes);
    QImageReader reader(&buffer, format);
    // The reader probes for the format only when the bytes did not reveal one.
    reader.setAutoDetectImageFormat(!format);
    return reader.read();
}

QPixmap pictureFile(const QString &hostPath)
{
    return QPixmap::fromImage(imageFile(hostPath));
}
