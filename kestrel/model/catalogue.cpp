/*
 * Gives the rows of the process list readable names and icons. The build functions first read
 * registries and MIDlet indexes into the settings' two maps; Nativ() and LoadIMG() then look rows
 * up there, each touching only rows of its own kind. Both replace the text of column 1, which is
 * also their search key, so they must run while that column still holds the raw process name or
 * command line. Icons are brought down to list size before they reach a row.
 */
#include "catalogue.h"

#include "handsetfiles.h"
#include "handsetroot.h"
#include "look/ownpicture.h"
#include "look/picturefile.h"
#include "look/res_icon_reader.h"
#include "registries.h"
#include "regularfile.h"
#include "taskitem.h"
#include "trace.h"
#include "widgets/zlistbox.h"
#include "zsettings.h"

#include <QBuffer>
#include <QFileInfo>

namespace
{
const int listIconSize = 19;
// An index line is read up to this many characters, its line end included.
const int indexLineLength = 256;

void readIconRegistry(ZSettings &settings, const QString &registry, quint8 isSystem)
{
    for (const Registries::Entry &entry : Registries::readEntries(registry)) {
        if (entry.appType != 0)
            continue;
        // The big icon steps in when the simple one is empty. An entry with neither, or without an
        // Exec value, is dropped, which keeps IconEntry::icon non-empty.
        const QString icon = entry.simpleIcon.isEmpty() ? entry.bigIcon : entry.simpleIcon;
        if (!entry.exec.isEmpty() && !icon.isEmpty())
            settings.iconMap[entry.exec] = IconEntry{icon, entry.name, isSystem};
    }
}

void readJavaIndex(ZSettings &settings, const QString &indexFile)
{
    QByteArray index = RegularFile::bytes(handsetPath(indexFile));
    QBuffer file(&index);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray separator("||");
    while (!file.atEnd()) {
        QByteArray line = file.readLine(indexLineLength + 1);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const qsizetype p = line.indexOf(separator);
        if (p < 0)
            continue; // no name field: nothing to show for it
        const qsizetype q = line.indexOf(separator, p + 2);
        // For "00042||Chess||x" p is 5 and q is 12, so the key is "00042" and the value mid(7, 5),
        // "Chess". Without a second separator the value runs to the line's end.
        const QByteArray value = q < 0 ? line.mid(p + 2) : line.mid(p + 2, q - p - 2);
        // Latin-1 maps each byte to one character, so the name's UTF-8 bytes survive in the
        // QString until LoadIMG() decodes them. Decoding here as well would garble non-ASCII
        // names.
        settings.javaNameMap[QString::fromLatin1(line.left(p))] = QString::fromLatin1(value);
    }
}

void readJavaIndexIfPresent(ZSettings &settings, const QString &indexFile, const char *where)
{
    if (QFileInfo::exists(handsetPath(indexFile)))
        readJavaIndex(settings, indexFile);
    else
        debugTrace(QLatin1String("java name: get name on ") + QLatin1String(where) +
                   QLatin1String(" - no exist DB"));
}

bool onlyDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The first MIDlet icon that exists, or an empty string.
QString midletIconPath(const ZSettings &settings, const QString &midletId)
{
    const QString suite =
        QLatin1String("/MIDlet") + midletId + QLatin1String("/Files/MIDlet-1.png");
    const QString phoneJava = HandsetFiles::phoneJavaFolderOfTaskManager();
    const QString candidates[] = {
        HandsetFiles::cardSystemFolder() + QLatin1Char('/') + settings.javaFolderInSD +
            QLatin1String("/DownloadApps") + suite,
        phoneJava + QLatin1String("/DownloadApps") + suite,
        phoneJava + QLatin1String("/SystemApps") + suite,
    };
    // The order sets the precedence: card, phone downloads, phone system applications. The
    // returned path has already been through handsetPath(), so the caller opens it as it is.
    for (const QString &path : candidates) {
        if (QFileInfo::exists(handsetPath(path)))
            return handsetPath(path);
    }
    return QString();
}

// The action may change a row but must not remove it: the index moves on regardless, so the next
// row would be skipped. Items that are no TaskItem fail the cast and are passed over.
template <class Action> void forEachRowOf(ZListBox &list, int kind, Action action)
{
    for (int i = 0; i < list.count(); ++i) {
        auto *row = dynamic_cast<TaskItem *>(list.item(i));
        if (row && row->kind == kind)
            action(*row);
    }
}
} // namespace

void buildIconList(ZSettings &settings)
{
    debugTrace(QStringLiteral("Build list of icon"));
    settings.iconMap.clear();
    readIconRegistry(settings, Registries::cardRegistry(), 0);
    // Read second, so for an Exec in both registries the system entry replaces the card's whole,
    // isSystem included, and Nativ() then demands an exact match for it.
    readIconRegistry(settings, Registries::systemRegistry(), 1);
}

void buildJavaNameList(ZSettings &settings)
{
    debugTrace(QStringLiteral("Build list of java name"));
    settings.javaNameMap.clear();
    if (!settings.javaFolderInSD.isNull()) {
        debugTrace(QStringLiteral("java name: get name on SD"));
        readJavaIndexIfPresent(settings,
                               HandsetFiles::cardSystemFolder() + QLatin1Char('/') +
                                   settings.javaFolderInSD + QLatin1String("/JAMInfo/index"),
                               "SD");
    }
    debugTrace(QStringLiteral("java name: get name on Phone"));
    readJavaIndexIfPresent(settings, Registries::phoneIndexOfTaskManager(), "Phone");
}

QPixmap fitListIcon(const QPixmap &picture)
{
    // A 16 by 12 picture stays as it is; 38 by 10 becomes 19 by 19, stretched in height because
    // the aspect ratio is ignored.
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
    // Folders and missing files end at the fallback too. That one lies in the program's own folder
    // and is not mapped with handsetPath() here.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return fitListIcon(ownPicture(appDir + fallback));
    return fitListIcon(pictureFile(file));
}

void Nativ(ZListBox &list, const ZSettings &settings)
{
    traceLine(QStringLiteral("Nativ: Repleace icon"));
    debugTrace(QString::number(list.count()));
    forEachRowOf(list, TaskItem::NativeTask, [&](TaskItem &row) {
        const QString name = row.getSubItemText(1);
        // The map is walked in Exec order and the first match ends the search, so of several card
        // entries holding the name, the one with the lowest Exec string wins.
        for (auto it = settings.iconMap.cbegin(); it != settings.iconMap.cend(); ++it) {
            const bool matches = it->isSystem ? it.key() == name : it.key().contains(name);
            if (!matches)
                continue;
            const QPixmap icon =
                loadListIcon(it->icon, QStringLiteral("/img/app.png"), settings.appDir);
            if (!it->name.isEmpty())
                row.setSubItem(1, it->name);
            row.setPixmap(0, icon);
            break;
        }
    });
    traceLine(QStringLiteral("Nativ: end repleace icon"));
}

QString midletIdOf(const QString &cmdline)
{
    const qsizetype launch = cmdline.indexOf(QLatin1String("-launch"));
    if (launch < 0)
        return QString();
    // "java -launch 42 x" leaves " 42 x", then "42 x", "42" and at last "00042". When no blank
    // follows the number, indexOf() gives -1 and left(-1) keeps the whole rest.
    QString id = cmdline.mid(launch + 7);
    while (id.startsWith(QLatin1Char(' ')))
        id.remove(0, 1);
    id = id.left(id.indexOf(QLatin1Char(' ')));
    while (id.size() < Registries::midletNumberLength)
        id.prepend(QLatin1Char('0'));
    return id;
}

void LoadIMG(ZListBox &list, const ZSettings &settings)
{
    traceLine(QStringLiteral("java name: Repleace name"));
    forEachRowOf(list, TaskItem::JavaTask, [&](TaskItem &row) {
        const QString midletId = midletIdOf(row.getSubItemText(1));
        if (midletId.isNull())
            return;
        // The number comes from another process's command line: only digits go into a path.
        QString path;
        if (settings.showJavaIcon && onlyDigits(midletId))
            path = midletIconPath(settings, midletId);
        const bool own = path.isEmpty();
        if (own)
            path = settings.appDir + QLatin1String("/img/java.png");
        traceLine(QLatin1String("LoadIMG: ") + tracedPath(path));
        QPixmap icon = own ? ownPicture(path) : pictureFile(path);
        if (icon.width() > listIconSize || icon.height() > listIconSize) {
            traceLine(QStringLiteral("Mashtab Image"));
            icon = fitListIcon(icon);
        }
        row.setPixmap(0, icon);
        // The lookup uses the padded number, so an index line matches only when its first field is
        // written with the same leading zeros.
        QString name = settings.javaNameMap.value(midletId);
        if (name.isEmpty())
            name = QLatin1String("Java ID:'") + midletId + QLatin1Char('\'');
        row.setSubItem(1, QString::fromUtf8(name.toLatin1()));
    });
    list.updateList(0);
    traceLine(QStringLiteral("java name: end repleace "));
}
