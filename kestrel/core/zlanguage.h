#pragma once

#include <QString>
#include <QStringList>

// The task manager's user texts, read once at start from a language file: an INI file
// appDir + "/lng/" + name, UTF-8, with the display name in group "Info", key "LNG". A text
// missing from the file (or a file that does not exist) is its key, e.g. "DLG_SETTING".
class ZLanguage
{
public:
    // Loads the texts of the named file (no folder). An empty name picks the file of the
    // handset's language: "ru" Russian.lng (also when the handset names none), "uk"
    // Ukrainian.lng, "cn" Chinese.lng, anything else English.lng.
    void loadLngFile(const QString &fileName);

    // The display name of every file of the language folder whose name holds ".lng", in the
    // folder's own order ("-" for a file without one), and the position of currentFile (-1
    // when it is not there).
    struct LngList {
        QStringList displayNames;
        int current = -1;
    };
    LngList getLngList(const QString &currentFile) const;
    // The first file of the language folder with that display name, or an empty string.
    QString getLngFileNam(const QString &displayName) const;

    QString currentLngFile() const { return lngFile; }

    // group Menu
    QString show, quit, kill, info, setting, about, exit, add, del, ren;
    // group SoftKey
    QString ok, menu, cancel, sel;
    // group Interface
    QString miniAll, flowplayer, priority;
    // group Title
    QString dlgAbout, dlgSetting, dlgProcInfo, dlgAdd, dlgRen;
    // group SettingDlg
    QString procFilter, javaIcon, nativIcon, taskNoWin, sendReasePhone, sendToIdle, runIcon, lang,
        listFontSize, panelFontSize, showInfoGreen, killC, timeInCaption, useUserColor, color;
    // group ProcInfo
    QString threads, runUser, loadLib;
    // Beside the 40, each with a built-in English text for a file without it: that a language
    // chosen takes effect at the next start (SettingDlg/LANGNOTE), that the task manager waits
    // for an application asked to quit (Interface/QUITWAIT), that a change could not be stored
    // (Interface/SAVEFAIL), and that a kill or a priority change was refused
    // (Interface/KILLFAILED, Interface/PRIORITYFAILED; "%1" there stands for the process's name).
    QString langNote, quitWait, saveFailed, killFailed, priorityFailed;

    // The program's folder, ending in "/"; set by the settings store before it loads them.
    QString appDir;
    // The file (no folder) loaded last.
    QString lngFile;

    // Group, key and member of each of the 40 texts, in the order they are read.
    struct Text {
        const char *group;
        const char *key;
        QString ZLanguage::*member;
    };
    static const Text texts[40];
    struct AddedText {
        Text text;
        const char *builtIn;
    };
    static const AddedText addedTexts[5];

private:
    QString lngFolder() const { return appDir + QLatin1String("/lng"); }
    // The entries of the language folder whose name holds ".lng", in the folder's order; false
    // when the folder cannot be read.
    bool lngFiles(QStringList *names) const;
    QString displayName(const QString &fileName) const;
};
