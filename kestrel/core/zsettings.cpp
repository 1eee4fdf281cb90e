/*
 * Keeps the program's settings in members and moves them to and from a configuration file. One
 * table gives each option its group, key, member and default; reading and saving both walk it, and
 * the kind of member picks the ZConfig call, so the two cannot drift apart in their keys.
 * Construction has a fixed order: the program's folder goes to the language object, the options
 * are read, the texts are loaded from the file they name, and last the Java folder is looked up.
 */
#include "core/zsettings.h"

#include "core/trace.h"
#include "core/zlanguage.h"
#include "platform/cardstorage.h"
#include "platform/zconfig.h"

// The keys are what stored files hold, so respelling "SendReaisePhone" would drop the user's value
// for the default. Flags put their default in the numeric column as 1 or 0. The last three rows
// have no member of their own: each is one component of panelColor.
const ZSettings::Option ZSettings::options[18] = {
    {"Task", "FiltrProc", &ZSettings::filtrProc, true},
    {"Task", "ShowAppNoWindow", &ZSettings::showAppNoWindow, false},
    {"Task", "ShowJavaIcon", &ZSettings::showJavaIcon, true},
    {"Task", "ShowNativIcon", &ZSettings::showNativIcon, true},
    {"Task", "ShowIconOnRunApp", &ZSettings::showIconOnRunApp, true},
    {"Task", "FiltrProcList", &ZSettings::filtrProcList, 0, defaultFiltrProcList},
    {"General", "SendReaisePhone", &ZSettings::sendReaisePhone, true},
    {"General", "SendGoToIDLE", &ZSettings::sendGoToIDLE, false},
    {"General", "Lng", &ZSettings::lng, 0, ""},
    {"Font", "ListFontSize", &ZSettings::listFontSize, 16, nullptr, listFontRange},
    {"Font", "PanelFontSize", &ZSettings::panelFontSize, 14, nullptr, panelFontRange},
    {"Key", "ShowInfoByGreen", &ZSettings::showInfoByGreen, true},
    {"Key", "KillByC", &ZSettings::killByC, false},
    {"General", "TimeInCaption", &ZSettings::timeInCaption, false},
    {"Font", "UserFont", &ZSettings::userFont, false},
    {"Font", "PanelColor_R", Colour::Red, 0, nullptr, colourRange},
    {"Font", "PanelColor_G", Colour::Green, 0, nullptr, colourRange},
    {"Font", "PanelColor_B", Colour::Blue, 0, nullptr, colourRange},
};

namespace
{
QString folderOf(const QString &programPath)
{
    // The slash stays: "/a/prog" gives "/a/". Without a slash lastIndexOf gives -1, so left(0)
    // leaves an empty folder.
    return programPath.left(programPath.lastIndexOf(QLatin1Char('/')) + 1);
}

// Joins several lambdas into one callable for std::visit. The using line puts their call operators
// into one overload set, and the alternative held picks among them by its type.
template <typename... Cases> struct Visitor : Cases... {
    using Cases::operator()...;
};
template <typename... Cases> Visitor(Cases...) -> Visitor<Cases...>;

void setComponent(QColor &colour, ZSettings::Colour which, int value)
{
    switch (which) {
    case ZSettings::Colour::Red:
        colour.setRed(value);
        break;
    case ZSettings::Colour::Green:
        colour.setGreen(value);
        break;
    case ZSettings::Colour::Blue:
        colour.setBlue(value);
        break;
    }
}

int component(const QColor &colour, ZSettings::Colour which)
{
    switch (which) {
    case ZSettings::Colour::Red:
        return colour.red();
    case ZSettings::Colour::Green:
        return colour.green();
    case ZSettings::Colour::Blue:
        // Blue leaves for the return below, so every path yields a value.
        break;
    }
    return colour.blue();
}
} // namespace

ZSettings::ZSettings(ZLanguage &language, const QString &programPath)
    : appDir(folderOf(programPath)), language(language)
{
    debugTrace(QLatin1String("cur path: ") + appDir);
    // Has to come before loadSettings, which loads the language file from this folder.
    language.appDir = appDir;
    loadSettings();
    javaFolderInSD = getJavaFolderInSD();
}

void ZSettings::loadSettings()
{
    readOptions();
    // The texts of whatever comes next come from the file the settings name.
    language.loadLngFile(lng);
}

void ZSettings::readOptions()
{
    const ZConfig file(QLatin1String(configFile), false);
    // Sets the whole colour anew, so nothing of an earlier one survives when the options are read
    // again; the colour rows then replace one component each.
    panelColor = QColor(0, 0, 0);
    for (const Option &o : options) {
        const QString group = QLatin1String(o.group);
        const QString key = QLatin1String(o.key);
        std::visit(Visitor{[&](bool ZSettings::*flag) {
                               this->*flag = file.readBoolEntry(group, key, o.byDefault != 0);
                           },
                           [&](int ZSettings::*number) {
                               this->*number = file.readNumEntry(group, key, o.byDefault, o.range);
                           },
                           [&](QString ZSettings::*text) {
                               this->*text = file.readEntry(group, key, QLatin1String(o.text));
                           },
                           [&](Colour which) {
                               setComponent(panelColor, which,
                                            file.readNumEntry(group, key, o.byDefault, o.range));
                           }},
                   o.member);
    }
}

bool ZSettings::saveSettings()
{
    debugTrace(QStringLiteral("Save settings"));
    ZConfig file(QLatin1String(configFile), false);
    // Writes every option, changed or not, so defaults that were never stored get into the file as
    // well.
    for (const Option &o : options) {
        const QString group = QLatin1String(o.group);
        const QString key = QLatin1String(o.key);
        std::visit(
            Visitor{
                [&](bool ZSettings::*flag) { file.writeEntry(group, key, this->*flag); },
                [&](int ZSettings::*number) { file.writeEntry(group, key, this->*number); },
                [&](QString ZSettings::*text) { file.writeEntry(group, key, this->*text); },
                [&](Colour which) { file.writeEntry(group, key, component(panelColor, which)); }},
            o.member);
    }
    if (file.flush())
        return true;
    // The members go back to what can be read from the file, so the program does not run on with
    // values that are not stored. This opens a ZConfig of its own, since the one above holds the
    // refused values. The texts are not loaded again.
    readOptions();
    return false;
}

QString ZSettings::getJavaFolderInSD()
{
    debugTrace(QStringLiteral("getJavaFolderInSD()"));
    const CardStorage::FirstJavaFolder found = CardStorage::firstJavaFolder();
    if (!found.cardOpened)
        debugTrace(QStringLiteral("Can't open SD Card"));
    // The words "not found" are for the trace only; the caller gets the null name itself.
    debugTrace(QLatin1String("JavaFolderInSD: ") +
               (found.name.isNull() ? QStringLiteral("not found") : found.name));
    return found.name;
}
