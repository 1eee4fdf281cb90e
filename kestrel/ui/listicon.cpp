#include "ui/listicon.h"

#include "look/ownpicture.h"
#include "look/picturefile.h"
#include "look/res_icon_reader.h"
#include "model/catalogue.h"
#include "model/task.h"
#include "platform/handsetroot.h"
#include "platform/registries.h"

#include <QFileInfo>

QPixmap fitListIcon(const QPixmap &picture)
{
    if (picture.width() <= listIconSize && picture.height() <= listIconSize)
        return picture;
    return picture.scaled(listIconSize, listIconSize, Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

QPixmap loadListIcon(const QString &value, const QString &fallback, const QString &appDir)
{
    if (Registries::isThemeIconName(value))
        return fitListIcon(RES_ICON_Reader().getIcon(value, true));
    const QString file = value.isEmpty() ? QString() : handsetPath(value);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return fitListIcon(ownPicture(appDir + fallback));
    return fitListIcon(pictureFile(file));
}

QPixmap taskIcon(const TaskIcon &icon, const QString &appDir)
{
    switch (icon.source) {
    case TaskIcon::OwnPicture:
        return fitListIcon(ownPicture(appDir + icon.value));
    case TaskIcon::RegistryIcon:
        return loadListIcon(icon.value, QStringLiteral("/img/app.png"), appDir);
    case TaskIcon::SuitePicture:
        return fitListIcon(pictureFile(icon.value));
    }
    return QPixmap();
}
