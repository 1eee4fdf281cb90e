#include "registries.h"

#include "zconfig.h"

namespace Registries
{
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
    return QStringLiteral("/mmc/mmca1/.system/java/CardRegistry");
}

QString phoneIndex()
{
    return QStringLiteral("/mmc/movinand1/.system/java/JAMInfo/index");
}

QString phoneIndexOfTaskManager()
{
    return QStringLiteral("/ezxlocal/download/mystuff/.system/java/JAMInfo/index");
}

QString cardJavaFolder(const QString &cardId)
{
    return QStringLiteral("/mmc/mmca1/.system/java_") + cardId;
}

QString cardIndex(const QString &cardId)
{
    return cardJavaFolder(cardId) + QStringLiteral("/JAMInfo/index");
}

QString cardSystemFolder()
{
    return QStringLiteral("/mmc/mmca1/.system");
}

QList<Entry> readEntries(const QString &registryFile)
{
    const ZConfig config(registryFile, false);
    QList<Entry> entries;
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
        entries.append(entry);
    }
    return entries;
}

QUuid appUuid(const QString &appId)
{
    const QUuid id = QUuid::fromString(appId);
    for (const QUuid::StringFormat form : {QUuid::WithBraces, QUuid::WithoutBraces}) {
        if (!id.isNull() && appId.compare(id.toString(form), Qt::CaseInsensitive) == 0)
            return id;
    }
    return QUuid();
}

bool isThemeIconName(const QString &iconValue)
{
    return iconValue.contains(QLatin1String(".g")) || iconValue.contains(QLatin1String(".k"));
}
} // namespace Registries
