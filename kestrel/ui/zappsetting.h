#pragma once

#include "dialogs/mybasedlg.h"
#include "platform/zconfig.h"

class ZCheckBox;
class ZColorControl;
class ZComboBox;
class ZFormContainer;
class ZLabel;
class ZLanguage;
class ZPressButton;
class ZSettings;

// The task manager's settings on one form. Nothing changes until OK: then every control goes
// into the settings and the configuration file is written; Cancel leaves both as they were.
class ZAppSetting : public MyBaseDlg
{
    Q_OBJECT
public:
    ZAppSetting(ZSettings &settings, const ZLanguage &language);

public Q_SLOTS:
    void accept() override;
    void reject() override;
    void changeFont();
    void changePanelFont();

private:
    ZCheckBox *checkBox(const QString &text, bool checked);
    ZPressButton *fontButton(const QString &title, int size, const char *slot);
    // Picks a size within range; false when the picker was cancelled.
    bool pickFontSize(ZConfig::Range range, int *size);
    void addRows();

    ZSettings &settings;
    const ZLanguage &language;
    ZFormContainer *form;
    ZCheckBox *procFilter, *taskNoWin, *javaIcon, *nativIcon, *sendReasePhone, *sendToIdle,
        *runIcon, *showInfoGreen, *killC, *useUserColor, *timeInCaption;
    ZComboBox *languageBox;
    ZLabel *languageNote;
    ZPressButton *listFontButton, *panelFontButton;
    ZColorControl *colorControl;
    int listFontSize;
    int panelFontSize;
};
