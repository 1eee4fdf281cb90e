#include "ui/zappsetting.h"

#include "core/trace.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "dialogs/zcolorcontrol.h"
#include "dialogs/zcombobox.h"
#include "dialogs/znumpickerdlg.h"
#include "ui/savenote.h"
#include "widgets/zcheckbox.h"
#include "widgets/zformcontainer.h"
#include "widgets/zlabel.h"
#include "widgets/zpressbutton.h"
#include "widgets/zseparator.h"
#include "widgets/zsoftkey.h"

ZAppSetting::ZAppSetting(ZSettings &settings, const ZLanguage &language)
    : settings(settings), language(language)
{
    traceLine(QStringLiteral("ZSettingDlg: Start"));
    setMainWidgetTitle(language.dlgSetting);
    form = new ZFormContainer(this, 0, 23);
    setContentWidget(form);

    traceLine(QStringLiteral("ZSettingDlg: Create CheckBox and Load settings"));
    procFilter = checkBox(language.procFilter, !settings.filtrProc);
    taskNoWin = checkBox(language.taskNoWin, settings.showAppNoWindow);
    javaIcon = checkBox(language.javaIcon, settings.showJavaIcon);
    nativIcon = checkBox(language.nativIcon, settings.showNativIcon);
    sendReasePhone = checkBox(language.sendReasePhone, settings.sendReaisePhone);
    sendToIdle = checkBox(language.sendToIdle, settings.sendGoToIDLE);
    runIcon = checkBox(language.runIcon, settings.showIconOnRunApp);
    showInfoGreen = checkBox(language.showInfoGreen, settings.showInfoByGreen);
    killC = checkBox(language.killC, settings.killByC);

    languageBox = new ZComboBox(nullptr, nullptr, true);
    languageBox->setTitle(language.lang);
    // The file chosen last, which may not be loaded yet: it is loaded at the next start.
    const ZLanguage::LngList files =
        language.getLngList(settings.lng.isEmpty() ? language.currentLngFile() : settings.lng);
    for (int position = 0; position < files.displayNames.size(); ++position)
        languageBox->insertItem(files.displayNames[position], position);
    if (files.current >= 0)
        languageBox->setCurrentItem(files.current);
    languageNote = new ZLabel(language.langNote, form);

    listFontSize = settings.listFontSize;
    listFontButton = fontButton(language.listFontSize, listFontSize, SLOT(changeFont()));
    panelFontSize = settings.panelFontSize;
    panelFontButton = fontButton(language.panelFontSize, panelFontSize, SLOT(changePanelFont()));
    useUserColor = checkBox(language.useUserColor, settings.userFont);
    colorControl = new ZColorControl(settings.panelColor, QString(), 0, nullptr, nullptr, 0, 15);
    colorControl->setCaption(language.color);
    timeInCaption = checkBox(language.timeInCaption, settings.timeInCaption);

    traceLine(QStringLiteral("ZSettingDlg: init interfase"));
    addRows();

    auto *keys = new ZSoftKey(nullptr, this, this);
    keys->setText(ZSoftKey::Left, language.ok);
    keys->setClickedSlot(ZSoftKey::Left, SLOT(accept()));
    keys->setText(ZSoftKey::Right, language.cancel);
    keys->setClickedSlot(ZSoftKey::Right, SLOT(reject()));
    setSoftKey(keys);
    traceLine(QStringLiteral("ZSettingDlg: end"));
}

// Gives the box its parent and state only; it gets its row on the form in addRows(), so a new box
// has to be listed there as well.
ZCheckBox *ZAppSetting::checkBox(const QString &text, bool checked)
{
    auto *box = new ZCheckBox(text, form, nullptr);
    box->setChecked(checked);
    return box;
}

// The slot arrives as the text made by SLOT(), which is why the string form of connect() is used;
// it has to name a slot of this class, and a misspelt one shows up only at run time.
ZPressButton *ZAppSetting::fontButton(const QString &title, int size, const char *slot)
{
    auto *button = new ZPressButton(form, nullptr, 61);
    button->setTitle(title);
    button->setText(QString::number(size));
    connect(button, SIGNAL(clicked()), this, slot);
    return button;
}

// The order of the calls here is the order of the rows, with a separator between groups. Every
// control must already exist, so the constructor calls this after creating the last of them.
void ZAppSetting::addRows()
{
    const auto separator = [this] {
        form->addChild(new ZSeparator(nullptr, nullptr, 0, 65), true);
    };
    for (QWidget *box : {procFilter, taskNoWin, timeInCaption})
        form->addChild(box, true);
    separator();
    for (QWidget *box : {javaIcon, nativIcon, runIcon})
        form->addChild(box, true);
    separator();
    for (QWidget *box : {sendReasePhone, sendToIdle})
        form->addChild(box, true);
    separator();
    for (QWidget *box : {showInfoGreen, killC})
        form->addChild(box, true);
    separator();
    form->addChild(languageBox, false);
    form->addChild(languageNote, false);
    separator();
    form->addChild(listFontButton, false);
    form->addChild(panelFontButton, false);
    form->addChild(useUserColor, true);
    form->addChild(colorControl, false);
}

void ZAppSetting::accept()
{
    traceLine(QStringLiteral("ZSettingDlg::save"));
    settings.sendReaisePhone = sendReasePhone->isChecked();
    settings.sendGoToIDLE = sendToIdle->isChecked();
    settings.filtrProc = !procFilter->isChecked();
    settings.showJavaIcon = javaIcon->isChecked();
    settings.showNativIcon = nativIcon->isChecked();
    settings.showAppNoWindow = taskNoWin->isChecked();
    settings.showIconOnRunApp = runIcon->isChecked();
    settings.panelFontSize = panelFontSize;
    settings.listFontSize = listFontSize;
    settings.lng = language.getLngFileNam(languageBox->currentText());
    settings.showInfoByGreen = showInfoGreen->isChecked();
    settings.killByC = killC->isChecked();
    settings.userFont = useUserColor->isChecked();
    settings.timeInCaption = timeInCaption->isChecked();
    settings.panelColor = colorControl->getColor();
    // Not stored: the dialog stays with the user's choices, to try again or cancel.
    if (!settings.saveSettings()) {
        noteSaveFailed(this, language);
        return;
    }
    MyBaseDlg::accept();
}

// There is nothing to undo: changes so far live in the controls and the two font size fields,
// which go with the dialog.
void ZAppSetting::reject()
{
    MyBaseDlg::reject();
}

// The button's text is renewed only after a pick, so it keeps matching listFontSize when the
// picker is cancelled.
void ZAppSetting::changeFont()
{
    if (pickFontSize(ZSettings::listFontRange, &listFontSize))
        listFontButton->setText(QString::number(listFontSize));
}

void ZAppSetting::changePanelFont()
{
    if (pickFontSize(ZSettings::panelFontRange, &panelFontSize))
        panelFontButton->setText(QString::number(panelFontSize));
}

// Runs the picker modally, starting from *size, and writes to *size only when exec() returns 1. A
// caller can therefore pass its field directly: with 16 in it, a cancelled pick leaves 16.
bool ZAppSetting::pickFontSize(ZConfig::Range range, int *size)
{
    auto *picker = new ZNumPickerDlg(2, this, nullptr, 0);
    ZNumModule *module = picker->getNumModule();
    // The limits go in before the value, so that the value is set against this range and not
    // against the picker's initial one.
    module->setMaxValue(range.maximum);
    module->setMinValue(range.minimum);
    module->setValue(*size);
    const bool picked = picker->exec() == 1;
    if (picked)
        *size = module->getValue();
    // The picked value has been copied out by now; module must not be used beyond this point.
    delete module;
    delete picker;
    return picked;
}
