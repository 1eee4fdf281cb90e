#include "ui/favourites.h"

#include "core/trace.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "look/ownpicture.h"
#include "platform/zconfig.h"
#include "ui/listicon.h"
#include "ui/taskitem.h"
#include "widgets/zlistbox.h"

namespace
{
const QString group = QStringLiteral("App");

QString key(const char *name, int slot)
{
    // The slot number is appended without padding: "name" and 3 give "name3".
    return QLatin1String(name) + QString::number(slot);
}

QString readValue(const char *name, int slot)
{
    const ZConfig file(QLatin1String(ZSettings::configFile), false);
    return file.readEntry(group, key(name, slot), QString());
}

TaskItem *addRow(ZListBox &list, const QPixmap &icon, const QString &text, int position)
{
    auto *row = new TaskItem(&list);
    row->setPixmap(0, icon);
    row->appendSubItem(1, text);
    list.insertItem(row, position, true);
    return row;
}
} // namespace

namespace Favourites
{

void buildAppList(ZListBox &list, const ZSettings &settings, const ZLanguage &language)
{
    traceLine(QStringLiteral("buildAppList"));
    addRow(list, ownPicture(settings.appDir + QLatin1String("/img/desktop.png")), language.miniAll,
           0);
    // The separator takes a row index but cannot be selected, so code that turns rows into slots
    // has to allow for it through firstRow.
    addRow(list, QPixmap(), QStringLiteral("-"), 1)->setSelectable(false);
    traceLine(QStringLiteral("buildAppList: Reed app list of config..."));
    const ZConfig file(QLatin1String(ZSettings::configFile), false);
    const QString runIcon = QStringLiteral("/img/run_app.png");
    for (int slot = 0; slot < slotCount; ++slot) {
        const QString name = file.readEntry(group, key("name", slot), QString());
        if (name.isEmpty())
            continue;
        // The stored icon entry is read only when the settings ask for own icons; otherwise the
        // rows share one standard picture.
        const QPixmap icon = settings.showIconOnRunApp
                                 ? loadListIcon(file.readEntry(group, key("icon", slot), QString()),
                                                runIcon, settings.appDir)
                                 : ownPicture(settings.appDir + runIcon);
        // appIndex carries the slot because the row index stops telling it after the first gap:
        // with only slots 0 and 5 named, slot 5 asks for position 7 while three rows stand before
        // it.
        addRow(list, icon, name, slot + firstRow)->appIndex = slot;
    }
    traceLine(QStringLiteral("buildAppList: end"));
}

bool isAppId(const QString &run)
{
    return run.contains(QLatin1Char('}'));
}

QString name(int slot)
{
    return readValue("name", slot);
}

QString run(int slot)
{
    return readValue("run", slot);
}

bool rename(int slot, const QString &name)
{
    ZConfig file(QLatin1String(ZSettings::configFile), false);
    file.writeEntry(group, key("name", slot), name);
    return file.flush();
}

bool remove(int slot)
{
    ZConfig file(QLatin1String(ZSettings::configFile), false);
    for (const char *name : {"name", "run", "icon"})
        file.writeEntry(group, key(name, slot), QString());
    return file.flush();
}

} // namespace Favourites
