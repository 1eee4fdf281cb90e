#pragma once

#include "zconfig.h"

#include <QColor>
#include <QObject>
#include <QString>

class ZLanguage;

// The task manager's settings: every option with its default, loaded from the configuration
// file at construction and written back by saveSettings(), and the facts every part needs (the
// program's folder, the card's Java folder, the pop-up key).
//
// The configuration file also holds the favourites, group "App": for slot i (0 to 19, no
// leading zeros) the keys "name"+i (empty: the slot is free), "run"+i and "icon"+i. Loading and
// saving the settings never read or write that group.
class ZSettings : public QObject
{
    Q_OBJECT
public:
    // A handset path.
    static constexpr char configFile[] = "/ezxlocal/download/appwrite/setup/kx_kestrel.cfg";
    static constexpr char defaultFiltrProcList[] =
        "!am!phone!messaging!brwdaemon!misc1!windowsserver!Kestrel!vr!addrbk!br!";
    // What the settings dialog offers; a number of the file beyond either end loads as that end.
    static constexpr ZConfig::Range listFontRange{6, 25};
    static constexpr ZConfig::Range panelFontRange{6, 30};
    static constexpr ZConfig::Range colourRange{0, 255};

    // programPath is the program's first command-line word; the settings are loaded at once
    // and, through language, the language file they name.
    ZSettings(ZLanguage &language, const QString &programPath);

    void loadSettings();
    // Writes every setting (the "App" group and keys of others stay as they are) and stores
    // the file; false when it cannot be stored.
    bool saveSettings();
    // The name of the first folder of the card's system folder whose name holds "java_", in
    // the folder's own order; a null string without card or such folder.
    static QString getJavaFolderInSD();

    QString javaFolderInSD;       // null when the card has none
    bool sendReaisePhone = true;  // minimize-all raises the phone
    bool sendGoToIDLE = false;    // minimize-all returns to the idle screen
    bool filtrProc = true;        // hide the processes of filtrProcList
    bool showJavaIcon = true;     // MIDlet icons for Java tasks
    bool showNativIcon = true;    // catalogue names and icons for applications
    bool showAppNoWindow = false; // list user programs without a window too
    bool showIconOnRunApp = true; // each favourite's own icon
    bool showInfoByGreen = true;  // key 4144 on the process list: information
    bool killByC = false;         // key 4146 on the process list: kill
    int panelFontSize = 14;       // points
    int listFontSize = 16;        // points
    bool timeInCaption = false;   // clock in the window title
    QString filtrProcList = QLatin1String(defaultFiltrProcList); // "!name!" for each hidden name
    QColor panelColor = QColor(0, 0, 0);                         // load panel text colour
    bool userFont = false;                                       // apply panelColor
    QString lng;    // chosen language file; empty: the handset's language
    QString appDir; // the program's folder with a trailing "/"

private:
    ZLanguage &language;
};
