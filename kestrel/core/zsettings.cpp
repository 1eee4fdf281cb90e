/*
 * Loads the task manager's options from one configuration file and writes them back to it.
 * Construction derives the program's folder from the command line, hands it to the language
 * object, loads every option together with the language texts, then looks for the card's Java
 * folder. Loading and saving are mirror lists that meet only through group and key strings, so an
 * option needs the same pair in both. Each pass opens the file anew; between passes the public
 * members hold the current state.
 */
#include "zsettings.h"

#include "handsetfiles.h"
#include "handsetroot.h"
#include "trace.h"
#include "zconfig.h"
#include "zlanguage.h"

#include <QDirIterator>
#include <QFileInfo>

namespace
{
const QString general = QStringLiteral("General");
const QString task = QStringLiteral("Task");
const QString font = QStringLiteral("Font");
const QString key = QStringLiteral("Key");

int colourComponent(const ZConfig &file, const QString &name)
{
    return file.readNumEntry(font, name, 0, ZSettings::colourRange);
}

QString folderOf(const QString &programPath)
{
    // "/a/b/prog" gives left(5), "/a/b/", with the slash kept so that file names can be appended
    // directly. Without any "/" lastIndexOf() is -1, which makes left(0), an empty folder.
    return programPath.left(programPath.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

ZSettings::ZSettings(ZLanguage &language, const QString &programPath)
    : appDir(folderOf(programPath)), language(language)
{
    debugTrace(QLatin1String("cur path: ") + appDir);
    // Must come before loadSettings(), which makes the language object look for its file under
    // this folder.
    language.appDir = appDir;
    loadSettings();
    javaFolderInSD = getJavaFolderInSD();
}

void ZSettings::loadSettings()
{
    const ZConfig file(QLatin1String(configFile), false);
    // The defaults given here decide, not the member initialisers of the class, because the
    // constructor runs this function; a new default has to go into both places. Key spellings such
    // as "SendReaisePhone" belong to the file format: altering one would cut off values already
    // stored.
    sendReaisePhone = file.readBoolEntry(general, QStringLiteral("SendReaisePhone"), true);
    sendGoToIDLE = file.readBoolEntry(general, QStringLiteral("SendGoToIDLE"), false);
    lng = file.readEntry(general, QStringLiteral("Lng"), QString());
    language.loadLngFile(lng);
    filtrProc = file.readBoolEntry(task, QStringLiteral("FiltrProc"), true);
    filtrProcList =
        file.readEntry(task, QStringLiteral("FiltrProcList"), QLatin1String(defaultFiltrProcList));
    showJavaIcon = file.readBoolEntry(task, QStringLiteral("ShowJavaIcon"), true);
    showNativIcon = file.readBoolEntry(task, QStringLiteral("ShowNativIcon"), true);
    showAppNoWindow = file.readBoolEntry(task, QStringLiteral("ShowAppNoWindow"), false);
    showIconOnRunApp = file.readBoolEntry(task, QStringLiteral("ShowIconOnRunApp"), true);
    panelFontSize = file.readNumEntry(font, QStringLiteral("PanelFontSize"), 14, panelFontRange);
    listFontSize = file.readNumEntry(font, QStringLiteral("ListFontSize"), 16, listFontRange);
    showInfoByGreen = file.readBoolEntry(key, QStringLiteral("ShowInfoByGreen"), true);
    killByC = file.readBoolEntry(key, QStringLiteral("KillByC"), false);
    timeInCaption = file.readBoolEntry(general, QStringLiteral("TimeInCaption"), false);
    // A missing component loads as 0, so a file without colour keys gives black, and the range
    // keeps each component valid for QColor.
    panelColor = QColor(colourComponent(file, QStringLiteral("PanelColor_R")),
                        colourComponent(file, QStringLiteral("PanelColor_G")),
                        colourComponent(file, QStringLiteral("PanelColor_B")));
    userFont = file.readBoolEntry(font, QStringLiteral("UserFont"), false);
}

bool ZSettings::saveSettings()
{
    debugTrace(QStringLiteral("Save settings"));
    ZConfig file(QLatin1String(configFile), false);
    file.writeEntry(task, QStringLiteral("FiltrProc"), filtrProc);
    file.writeEntry(task, QStringLiteral("ShowAppNoWindow"), showAppNoWindow);
    file.writeEntry(task, QStringLiteral("ShowJavaIcon"), showJavaIcon);
    file.writeEntry(task, QStringLiteral("ShowNativIcon"), showNativIcon);
    file.writeEntry(task, QStringLiteral("ShowIconOnRunApp"), showIconOnRunApp);
    file.writeEntry(task, QStringLiteral("FiltrProcList"), filtrProcList);
    file.writeEntry(general, QStringLiteral("SendReaisePhone"), sendReaisePhone);
    file.writeEntry(general, QStringLiteral("SendGoToIDLE"), sendGoToIDLE);
    file.writeEntry(general, QStringLiteral("Lng"), lng);
    file.writeEntry(font, QStringLiteral("ListFontSize"), listFontSize);
    file.writeEntry(font, QStringLiteral("PanelFontSize"), panelFontSize);
    file.writeEntry(key, QStringLiteral("ShowInfoByGreen"), showInfoByGreen);
    file.writeEntry(key, QStringLiteral("KillByC"), killByC);
    file.writeEntry(general, QStringLiteral("TimeInCaption"), timeInCaption);
    file.writeEntry(font, QStringLiteral("UserFont"), userFont);
    file.writeEntry(font, QStringLiteral("PanelColor_R"), panelColor.red());
    file.writeEntry(font, QStringLiteral("PanelColor_G"), panelColor.green());
    file.writeEntry(font, QStringLiteral("PanelColor_B"), panelColor.blue());
    // No result of the writes above is looked at; only flush() tells the caller whether the file
    // was stored.
    return file.flush();
}

QString ZSettings::getJavaFolderInSD()
{
    debugTrace(QStringLiteral("getJavaFolderInSD()"));
    const QFileInfo card(handsetPath(HandsetFiles::cardSystemFolder()));
    if (!card.isDir() || !card.isReadable()) {
        debugTrace(QStringLiteral("Can't open SD Card"));
        debugTrace(QStringLiteral("JavaFolderInSD: not found"));
        return QString();
    }
    QDirIterator entries(card.filePath(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString name = entries.nextFileInfo().fileName();
        // The text may stand anywhere in the name, so "x_java_1" matches too. The bare name is
        // returned, not a path: users of it put the card's system folder in front.
        if (name.contains(QLatin1String("java_"))) {
            debugTrace(QLatin1String("JavaFolderInSD: ") + name);
            return name;
        }
    }
    debugTrace(QStringLiteral("JavaFolderInSD: not found"));
    return QString();
}
