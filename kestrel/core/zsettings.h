#pragma once

#include "platform/zconfig.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <variant>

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
    // the file; false when it cannot be stored, and the options then hold again what the file
    // holds.
    bool saveSettings();
    // The name of the first folder of the card's system folder whose name holds "java_", in
    // the folder's own order; a null string without card or such folder.
    static QString getJavaFolderInSD();

    QString javaFolderInSD; // null when the card has none
    // The options, as loaded; their defaults are those of options[].
    bool sendReaisePhone;  // minimize-all raises the phone
    bool sendGoToIDLE;     // minimize-all returns to the idle screen
    bool filtrProc;        // hide the processes of filtrProcList
    bool showJavaIcon;     // MIDlet icons for Java tasks
    bool showNativIcon;    // catalogue names and icons for applications
    bool showAppNoWindow;  // list user programs without a window too
    bool showIconOnRunApp; // each favourite's own icon
    bool showInfoByGreen;  // key 4144 on the process list: information
    bool killByC;          // key 4146 on the process list: kill
    int panelFontSize;     // points
    int listFontSize;      // points
    bool timeInCaption;    // clock in the window title
    QString filtrProcList; // "!name!" for each hidden name
    QColor panelColor;     // load panel text colour
    bool userFont;         // apply panelColor
    QString lng;           // chosen language file; empty: the handset's language
    QString appDir;        // the program's folder with a trailing "/"

    // Each option of the file: its group and key, the member holding it (a component of
    // panelColor for the colour's three keys), its default and, for a number, what it is held
    // to when loaded. In the order they are saved.
    enum class Colour { Red, Green, Blue };
    using Member = std::variant<bool ZSettings::*, int ZSettings::*, QString ZSettings::*, Colour>;
    struct Option {
        const char *group;
        const char *key;
        Member member;
        int byDefault;              // a flag's (0 or 1) or a number's
        const char *text = nullptr; // a text's
        ZConfig::Range range = {0, 0};
    };
    static const Option options[18];

private:
    // The options from the file, without loading the language file they name.
    void readOptions();

    ZLanguage &language;
};
