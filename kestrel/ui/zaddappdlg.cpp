#include "ui/zaddappdlg.h"

#include "core/trace.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "look/picturefile.h"
#include "look/res_icon_reader.h"
#include "look/zlook.h"
#include "platform/handsetroot.h"
#include "platform/registries.h"
#include "platform/zconfig.h"
#include "ui/savenote.h"
#include "widgets/zlistbox.h"
#include "widgets/zsoftkey.h"

#include <QFileInfo>

namespace
{

const int iconSize = 19;
// The favourite slots of the configuration file.
const int favouriteSlots = 20;

// Only a file is a picture: an empty value names the application's folder itself.
bool isIconFile(const QString &icon)
{
    return QFileInfo(handsetPath(icon)).isFile();
}

// A registry's icon: SimpleIcon, else Icon, else BigIcon; an image file that is not there is
// looked for in the application's folder.
QString resolvedIcon(const Registries::Entry &entry)
{
    QString icon = entry.simpleIcon;
    if (icon.isEmpty())
        icon = entry.icon;
    if (icon.isEmpty())
        icon = entry.bigIcon;
    if (!Registries::isThemeIconName(icon) && !isIconFile(icon))
        icon = entry.directory + QLatin1Char('/') + icon;
    return icon;
}

// The picture of a row: the theme's for a theme icon name, else the image file, else
// fallback; at most 19 by 19 pixels.
QPixmap rowPicture(const QString &icon, const QString &fallback)
{
    QPixmap picture;
    if (Registries::isThemeIconName(icon))
        picture = RES_ICON_Reader().getIcon(icon, true);
    else if (isIconFile(icon))
        picture = pictureFile(handsetPath(icon));
    else
        picture = pictureFile(fallback);
    if (picture.width() > iconSize || picture.height() > iconSize)
        picture =
            picture.scaled(iconSize, iconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace

ZAddAppDlg::ZAddAppDlg(const ZSettings &settings, const ZLanguage &language)
    : language(language), defaultIcon(settings.appDir + QLatin1String("/img/run_app.png"))
{
    traceLine(QStringLiteral("ZAddAppDlg: Start"));
    setMainWidgetTitle(language.dlgAdd);
    registryList = new ZListBox(QStringLiteral("%I%M"), this, 0, 40);
    registryList->setFixedWidth(ZLook::ScreenWidth);
    registryList->sort(true);
    setContentWidget(registryList);

    auto *keys = new ZSoftKey(nullptr, this, this);
    keys->setText(ZSoftKey::Left, language.add);
    keys->setText(ZSoftKey::Right, language.cancel);
    keys->setClickedSlot(ZSoftKey::Right, SLOT(reject()));
    keys->setClickedSlot(ZSoftKey::Left, SLOT(accept()));
    setSoftKey(keys);

    traceLine(QStringLiteral("ZAddAppDlg: Build app list"));
    addRegistry(Registries::cardRegistry());
    addRegistry(Registries::systemRegistry());
    addRegistry(Registries::installedDB());
    traceLine(QStringLiteral("ZAddAppDlg: End"));
}

void ZAddAppDlg::addRegistry(const QString &registryFile)
{
    for (const Registries::Entry &entry : Registries::readEntries(registryFile)) {
        // Only a UUID becomes a favourite's identifier: any other text would be run as a
        // command line when the favourite is chosen.
        const QUuid appId = Registries::appUuid(entry.appId);
        if (appId.isNull() || entry.name.isEmpty())
            continue;
        const int number = int(appMap.size());
        const AppEntry app{appId.toString(QUuid::WithBraces), entry.name, resolvedIcon(entry)};
        appMap.insert(number, app);
        addAppItem(app.name, app.icon, number);
    }
}

void ZAddAppDlg::addAppItem(const QString &name, const QString &icon, int number)
{
    auto *row = new ZSettingItem(registryList, QStringLiteral("%I%M"));
    row->appendSubItem(1, name, true);
    row->setPixmap(0, rowPicture(icon, defaultIcon));
    row->setReservedData(unsigned(number));
    registryList->insertItem(row, -1, true);
}

void ZAddAppDlg::accept()
{
    traceLine(QStringLiteral("ZAddAppDlg: OK: Add app"));
    const int current = registryList->currentItem();
    if (current < 0)
        return;
    const AppEntry app = appMap.value(int(registryList->item(current)->getReservedData()));
    const QString group = QStringLiteral("App");
    ZConfig file(QLatin1String(ZSettings::configFile), false);
    for (int i = 0; i < favouriteSlots; ++i) {
        const QString slot = QString::number(i);
        if (!file.readEntry(group, QLatin1String("name") + slot, QString()).isEmpty())
            continue;
        file.writeEntry(group, QLatin1String("name") + slot, app.name);
        file.writeEntry(group, QLatin1String("run") + slot, app.run);
        file.writeEntry(group, QLatin1String("icon") + slot, app.icon);
        break;
    }
    // Not stored: the dialog stays, to try again or cancel.
    if (!file.flush()) {
        noteSaveFailed(this, language);
        return;
    }
    traceLine(QStringLiteral("ZAddAppDlg: OK:  End"));
    done(1);
}

void ZAddAppDlg::reject()
{
    done(0);
}
