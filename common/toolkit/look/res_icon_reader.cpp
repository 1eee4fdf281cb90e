#include "look/res_icon_reader.h"

#include "look/ownpicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace
{

// The pictures are baked into the library as ":/theme/<name>.png".
const QString themeFolder = QStringLiteral(":/theme/");
const QString pictureSuffix = QStringLiteral(".png");

QHash<QString, QPixmap> &loadedPictures()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

// Pixmaps must not outlive the application object that made them.
void forgetLoadedPictures()
{
    loadedPictures().clear();
}

QPixmap loadPicture(const QString &name)
{
    // Names come from registry files: one with a slash could reach other resources.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QPixmap();
    return ownPicture(themeFolder + name + pictureSuffix);
}

} // namespace

QPixmap RES_ICON_Reader::getIcon(const QString &name, bool cache) const
{
    QHash<QString, QPixmap> &pictures = loadedPictures();
    const auto known = pictures.constFind(name);
    if (known != pictures.cend())
        return *known;
    const QPixmap picture = loadPicture(name);
    if (cache && !picture.isNull()) {
        if (pictures.isEmpty())
            qAddPostRoutine(forgetLoadedPictures);
        pictures.insert(name, picture);
    }
    return picture;
}

QStringList RES_ICON_Reader::iconNames()
{
    QStringList names;
    const QStringList files = QDir(themeFolder).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files)
        names << file.chopped(pictureSuffix.size());
    return names;
}
