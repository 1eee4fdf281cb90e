#pragma once

#include "dialogs/mybasedlg.h"

#include <QMap>

class ZLanguage;
class ZListBox;
class ZSettings;

// Lists every application of the handset's registries (card, system, downloaded) with its
// icon and name; OK puts the current one into the first free favourite slot.
class ZAddAppDlg : public MyBaseDlg
{
    Q_OBJECT
public:
    ZAddAppDlg(const ZSettings &settings, const ZLanguage &language);

    // A registry application as a favourite keeps it.
    struct AppEntry {
        QString run;  // its AppID, in the braced form of a UUID
        QString name; // its Name
        QString icon; // theme icon name or image file
    };
public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    void addRegistry(const QString &registryFile);
    void addAppItem(const QString &name, const QString &icon, int number);

    ZListBox *registryList;
    QMap<int, AppEntry> appMap;
    const ZLanguage &language;
    QString defaultIcon;
};
