/*
 * Gives the handset paths of the registries and MIDlet indexes and turns registry groups into
 * Entry values. An index path is a Java storage folder plus one shared suffix. forEachEntry does
 * the parsing through ZConfig, and readEntries collects what it hands over. The last two functions
 * classify single values of an entry.
 */
#include "platform/registries.h"

#include "platform/handsetfiles.h"
#include "platform/zconfig.h"

namespace Registries
{
namespace
{
const char midletIndexInStorage[] = "/JAMInfo/index";
} // namespace

QString systemRegistry()
{
    return QStringLiteral("/usr/data_resource/preloadapps/SysRegistry");
}

QString installedDB()
{
    return QStringLiteral("/ezxlocal/download/appwrite/am/InstalledDB");
}

QString cardRegistry()
{
    return HandsetFiles::cardJavaFolder() + QStringLiteral("/CardRegistry");
}

QString phoneIndex()
{
    return HandsetFiles::phoneJavaFolder() + QLatin1String(midletIndexInStorage);
}

QString phoneIndexOfTaskManager()
{
    return HandsetFiles::phoneJavaFolderOfTaskManager() + QLatin1String(midletIndexInStorage);
}

QString cardIndex(const QString &cardId)
{
    return indexInStorage(HandsetFiles::cardStorageFolder(cardId));
}

QString indexInStorage(const QString &storageFolder)
{
    return storageFolder + QLatin1String(midletIndexInStorage);
}

QList<Entry> readEntries(const QString &registryFile)
{
    QList<Entry> entries;
    forEachEntry(registryFile, [&](const Entry &entry) { entries.append(entry); });
    return entries;
}

void forEachEntry(const QString &registryFile, const std::function<void(const Entry &)> &take)
{
    const ZConfig config(registryFile, false);
    for (const QString &group : config.groupList()) {
        auto key = [&](const char *name) {
            return config.readEntry(group, QString::fromLatin1(name));
        };
        Entry entry;
        entry.group = group;
        entry.name = key("Name");
        entry.appId = key("AppID");
        entry.exec = key("Exec");
        entry.appType = config.readNumEntry(group, QStringLiteral("AppType"), 0);
        entry.simpleIcon = key("SimpleIcon");
        entry.icon = key("Icon");
        entry.bigIcon = key("BigIcon");
        entry.directory = key("Directory");
        // The entry lives for this pass of the loop alone, so take has to copy whatever it wants
        // to keep.
        take(entry);
    }
}

QUuid appUuid(const QString &appId)
{
    const QUuid id = QUuid::fromString(appId);
    // Parsing alone does not prove that the value is nothing but a UUID. The id is written back in
    // both forms and must equal the whole value apart from case; a null id never matches.
    for (const QUuid::StringFormat form : {QUuid::WithBraces, QUuid::WithoutBraces}) {
        if (!id.isNull() && appId.compare(id.toString(form), Qt::CaseInsensitive) == 0)
            return id;
    }
    return QUuid();
}

bool isThemeIconName(const QString &iconValue)
{
    // The match is case-sensitive and may fall anywhere in the value: "menu.g" counts, "menu.png"
    // does not.
    return iconValue.contains(QLatin1String(".g")) || iconValue.contains(QLatin1String(".k"));
}
} // namespace Registries
