#include "look/picturefile.h"

#include "platform/regularfile.h"

QImage imageFile(const QString &hostPath)
{
    QImage image;
    const QByteArray bytes = RegularFile::bytes(hostPath);
    if (!bytes.isEmpty())
        image.loadFromData(bytes);
    return image;
}

QPixmap pictureFile(const QString &hostPath)
{
    return QPixmap::fromImage(imageFile(hostPath));
}
