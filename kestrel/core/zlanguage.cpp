/*
 * Fills the user texts from one language file and finds the files a user can choose from. Two
 * tables tie group and key to a member and loadLngFile walks both, so a further text needs a row
 * and a member but no new reading code. The list and the search by display name share the same
 * folder scan and the same reading of a file's name. The program's folder must be set before any
 * of this, since the paths are built from it.
 */
#include "core/zlanguage.h"

#include "core/trace.h"
#include "platform/handsetlanguage.h"
#include "platform/zconfig.h"

#include <QDirIterator>
#include <QFileInfo>

// The keys must match the language files letter for letter, odd spellings included: a corrected
// "NATIVICON" would no longer be found and the user would see the key. The size is written out, so
// with a row too few the code still compiles and leaves a null member pointer for loadLngFile to
// write through.
const ZLanguage::Text ZLanguage::texts[40] = {
    {"Menu", "SHOW", &ZLanguage::show},
    {"Menu", "QUIT", &ZLanguage::quit},
    {"Menu", "KILL", &ZLanguage::kill},
    {"Menu", "INFO", &ZLanguage::info},
    {"Menu", "SETTING", &ZLanguage::setting},
    {"Menu", "ABOUT", &ZLanguage::about},
    {"Menu", "EXIT", &ZLanguage::exit},
    {"Menu", "ADD", &ZLanguage::add},
    {"Menu", "DEL", &ZLanguage::del},
    {"Menu", "REN", &ZLanguage::ren},
    {"SoftKey", "OK", &ZLanguage::ok},
    {"SoftKey", "MENU", &ZLanguage::menu},
    {"SoftKey", "CANCEL", &ZLanguage::cancel},
    {"SoftKey", "SEL", &ZLanguage::sel},
    {"Interface", "MINIALL", &ZLanguage::miniAll},
    {"Interface", "FLOWPLAYER", &ZLanguage::flowplayer},
    {"Interface", "PRIORITY", &ZLanguage::priority},
    {"Title", "DLG_ABOUT", &ZLanguage::dlgAbout},
    {"Title", "DLG_SETTING", &ZLanguage::dlgSetting},
    {"Title", "DLG_PROCINFO", &ZLanguage::dlgProcInfo},
    {"Title", "DLG_ADD", &ZLanguage::dlgAdd},
    {"Title", "DLG_REN", &ZLanguage::dlgRen},
    {"SettingDlg", "PROCFILTER", &ZLanguage::procFilter},
    {"SettingDlg", "JAVAICON", &ZLanguage::javaIcon},
    {"SettingDlg", "NATIVICON", &ZLanguage::nativIcon},
    {"SettingDlg", "TASKNOWIN", &ZLanguage::taskNoWin},
    {"SettingDlg", "SENDREASEPHONE", &ZLanguage::sendReasePhone},
    {"SettingDlg", "SENDTOIDLE", &ZLanguage::sendToIdle},
    {"SettingDlg", "RUNICON", &ZLanguage::runIcon},
    {"SettingDlg", "LANG", &ZLanguage::lang},
    {"SettingDlg", "LISTFONTSIZE", &ZLanguage::listFontSize},
    {"SettingDlg", "PANELFONTSIZE", &ZLanguage::panelFontSize},
    {"SettingDlg", "SHOWINFOGREEN", &ZLanguage::showInfoGreen},
    {"SettingDlg", "KILLC", &ZLanguage::killC},
    {"SettingDlg", "TIMEINCAPTION", &ZLanguage::timeInCaption},
    {"SettingDlg", "USEUSERCOLOR", &ZLanguage::useUserColor},
    {"SettingDlg", "COLOR", &ZLanguage::color},
    {"ProcInfo", "THREADS", &ZLanguage::threads},
    {"ProcInfo", "RUNUSER", &ZLanguage::runUser},
    {"ProcInfo", "LOADLIB", &ZLanguage::loadLib},
};

// These fall back on a sentence instead of the key. The text is stored as read, so a translation
// of "KILLFAILED" has to bring its own "%1".
const ZLanguage::AddedText ZLanguage::addedTexts[5] = {
    {{"SettingDlg", "LANGNOTE", &ZLanguage::langNote}, "The language changes at the next start"},
    {{"Interface", "QUITWAIT", &ZLanguage::quitWait}, "Waiting for the application to quit"},
    {{"Interface", "SAVEFAIL", &ZLanguage::saveFailed},
     "The change could not be saved: it is not stored"},
    {{"Interface", "KILLFAILED", &ZLanguage::killFailed}, "%1 could not be killed"},
    {{"Interface", "PRIORITYFAILED", &ZLanguage::priorityFailed},
     "The priority of %1 was not changed"},
};

namespace
{

QString fileOfHandsetLanguage()
{
    switch (HandsetLanguage::fromCode(HandsetLanguage::systemCode(QStringLiteral("ru")))) {
    case HandsetLanguage::Russian:
        return QStringLiteral("Russian.lng");
    case HandsetLanguage::Ukrainian:
        return QStringLiteral("Ukrainian.lng");
    case HandsetLanguage::Chinese:
        return QStringLiteral("Chinese.lng");
    case HandsetLanguage::English:
        // Leaves for the return below, which also serves a value outside the enumerators. With no
        // default case, a compiler can warn when a language is added and not handled.
        break;
    }
    return QStringLiteral("English.lng");
}

} // namespace

void ZLanguage::loadLngFile(const QString &fileName)
{
    const QString name = fileName.isEmpty() ? fileOfHandsetLanguage() : fileName;
    const QString path = lngFolder() + QLatin1Char('/') + name;
    traceLine(QLatin1String("loadLngFile: fname->") + path);
    // The name after the choice above: an empty fileName on a Ukrainian handset leaves
    // "Ukrainian.lng" here. It is set whether or not the file exists.
    lngFile = name;
    // A language file is the program's own, never a file of the handset tree.
    const ZConfig file(ZConfig::OwnFile{path}, false);
    for (const Text &t : texts) {
        const QString key = QLatin1String(t.key);
        // Assigned even when the key is missing, so a second load leaves no text of the earlier
        // language behind.
        this->*t.member = file.readEntry(QLatin1String(t.group), key, key);
    }
    for (const AddedText &added : addedTexts) {
        const Text &t = added.text;
        this->*t.member = file.readEntry(QLatin1String(t.group), QLatin1String(t.key),
                                         QLatin1String(added.builtIn));
    }
    traceLine(QStringLiteral("loadLngFile: end"));
}

bool ZLanguage::lngFiles(QStringList *names) const
{
    const QFileInfo folder(lngFolder());
    // Nothing has been appended at this point, so callers that go on after false work with an
    // empty list.
    if (!folder.isDir() || !folder.isReadable())
        return false;
    // Folders pass this filter as well as files, and the entries come unsorted.
    QDirIterator entries(folder.filePath(),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString name = entries.nextFileInfo().fileName();
        // The match is case-sensitive and may lie anywhere in the name: "Old.lng.bak" is taken,
        // "OLD.LNG" is not.
        if (name.contains(QLatin1String(".lng")))
            names->append(name);
    }
    return true;
}

QString ZLanguage::displayName(const QString &fileName) const
{
    // Each call reads the file anew, so a listing opens every language file once.
    const ZConfig file(ZConfig::OwnFile{lngFolder() + QLatin1Char('/') + fileName}, false);
    return file.readEntry(QStringLiteral("Info"), QStringLiteral("LNG"), QStringLiteral("-"));
}

ZLanguage::LngList ZLanguage::getLngList(const QString &currentFile) const
{
    traceLine(QStringLiteral("getLngList"));
    LngList list;
    QStringList names;
    // Only traced: the loop below then has nothing to do, and the caller gets an empty list with
    // current at -1.
    if (!lngFiles(&names))
        traceLine(QStringLiteral("getLngList: Can't open SD Card"), true, true);
    for (int position = 0; position < names.size(); ++position) {
        traceLine(QLatin1String("getLngList: LNG->") + names[position]);
        list.displayNames << displayName(names[position]);
        // Compares file names, not display names. Both lists grow in step, so the position is
        // valid in displayNames too.
        if (names[position] == currentFile)
            list.current = position;
    }
    traceLine(QStringLiteral("getLngList: end"));
    return list;
}

QString ZLanguage::getLngFileNam(const QString &wanted) const
{
    traceLine(QStringLiteral("getLngFileNam"));
    QStringList names;
    if (!lngFiles(&names))
        traceLine(QStringLiteral("getLngFileNam: Can't open the language folder"), true, true);
    for (const QString &name : names) {
        traceLine(QLatin1String("getLngFileNam: LNG->") + name);
        // The first match wins. Files without a display name all read as "-", so asking for "-"
        // gives the first of them.
        if (displayName(name) == wanted) {
            traceLine(QLatin1String("getLngFileNam: ") + name);
            return name;
        }
    }
    traceLine(QStringLiteral("getLngFileNam: end"));
    // Handed to loadLngFile, this empty name would select the file of the handset's language.
    return QString();
}
