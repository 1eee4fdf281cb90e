/*
 * Tests the table of interface texts: which language file is loaded, what stands in for missing
 * texts and how the folder of languages is listed. Most tests write small language files into a
 * temporary program folder, point the table at it and compare the loaded texts and the printed
 * trace. A fixture tree plays the handset, whose configuration picks the language when the
 * settings name none. The generated texts carry a mark of their file, so a result tells where it
 * was read. The last test turns to the files delivered with the program and also measures their
 * widths.
 */
#include "core/zlanguage.h"
#include "dialogs/zcombobox.h"
#include "fixturetree.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "platform/handsetfiles.h"
#include "platform/zconfig.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>

namespace
{

using Files = QList<QPair<QString, QByteArray>>;

const QString systemConfig = HandsetFiles::systemConfig();

// The texts of a table, in the order of its keys.
QStringList textsOf(const ZLanguage &language)
{
    // Each entry of the table holds a pointer to the member for its key, so the result lines up
    // index by index with keyNames().
    QStringList texts;
    for (const ZLanguage::Text &t : ZLanguage::texts)
        texts << language.*t.member;
    return texts;
}

// What a table holds when nothing is translated, since a missing text is replaced by its key.
QStringList keyNames()
{
    QStringList keys;
    for (const ZLanguage::Text &t : ZLanguage::texts)
        keys << QLatin1String(t.key);
    return keys;
}

// A language file naming itself by display and reading file + ":" + key for every key.
QByteArray languageFile(const QString &display, const QString &file)
{
    QByteArray text = "[Info]\nLNG = " + display.toUtf8() + "\n";
    QString group;
    for (const ZLanguage::Text &t : ZLanguage::texts) {
        // A heading is written whenever the group changes, so each group appears once as long as
        // its keys stand together in the table.
        if (group != QLatin1String(t.group)) {
            group = QLatin1String(t.group);
            text += "[" + group.toUtf8() + "]\n";
        }
        // For Russian.lng the line of SHOW reads "SHOW = Russian.lng:SHOW".
        text += QByteArray(t.key) + " = " + file.toUtf8() + ":" + t.key + "\n";
    }
    return text;
}

// A program folder of its own, outside the handset tree, with these files in its "lng".
class ProgramFolder
{
public:
    // Each file is closed at the end of its turn in the loop, so its bytes are on disk before a
    // test reads them. A failed or short write aborts the program.
    explicit ProgramFolder(const Files &files = {})
    {
        QDir().mkpath(lng());
        for (const auto &[name, bytes] : files) {
            QFile f(lng() + "/" + name);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(name));
        }
    }
    // Ends in a slash, unlike lng().
    QString appDir() const { return dir.path() + "/"; }
    QString lng() const { return dir.path() + "/lng"; }
    // The entries of "lng" holding ".lng", in the order the kernel lists them.
    QStringList listed() const
    {
        // Reads the folder with readdir itself, because QDir would sort the names and the order
        // would no longer be the kernel's.
        QStringList names;
        DIR *d = ::opendir(QFile::encodeName(lng()).constData());
        // With no folder d is null, the loop ends at once and the list stays empty.
        while (const dirent *e = d ? ::readdir(d) : nullptr) {
            // The mark may stand anywhere in the name but its case counts: "English.lng.bak" is
            // taken, "English.LNG" is not.
            if (QByteArray(e->d_name).contains(".lng"))
                names << QFile::decodeName(e->d_name);
        }
        if (d)
            ::closedir(d);
        return names;
    }

private:
    QTemporaryDir dir;
};

const Files fourLanguages = {{"English.lng", languageFile("English", "English.lng")},
                             {"Russian.lng", languageFile("Русский", "Russian.lng")},
                             {"Ukrainian.lng", languageFile("Українська", "Ukrainian.lng")},
                             {"Chinese.lng", languageFile("中文", "Chinese.lng")}};

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyBeforeLoading()
    {
        const ZLanguage language;
        // The number of texts is written out here, as are the indexes in partlyTranslated(); a
        // change of the table has to be followed in both.
        QCOMPARE(textsOf(language), QStringList(40, QString()));
        QVERIFY(language.appDir.isEmpty() && language.lngFile.isEmpty());
    }

    void chosenFile_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("system"); // the handset's configuration; null: none
        QTest::addColumn<QString>("loaded");

        const QByteArray uk = "[SYS_SYSTEM_SET]\nLanguageType = uk\n";
        QTest::newRow("setting wins over the handset") << "English.lng" << uk << "English.lng";
        QTest::newRow("handset uk") << QString() << uk << "Ukrainian.lng";
        QTest::newRow("handset ru")
            << QString() << QByteArray("[SYS_SYSTEM_SET]\nLanguageType = ru\n") << "Russian.lng";
        QTest::newRow("handset cn")
            << QString() << QByteArray("[SYS_SYSTEM_SET]\nLanguageType = cn\n") << "Chinese.lng";
        // A language without a file of its own falls back to English.
        QTest::newRow("handset de")
            << QString() << QByteArray("[SYS_SYSTEM_SET]\nLanguageType = de\n") << "English.lng";
        QTest::newRow("handset RU: case counts")
            << QString() << QByteArray("[SYS_SYSTEM_SET]\nLanguageType = RU\n") << "English.lng";
        // Naming no language differs from naming an unknown one: without LanguageType the choice
        // is Russian, as it is without any configuration.
        QTest::newRow("handset names none")
            << QString() << QByteArray("[SYS_SYSTEM_SET]\nOther = 1\n") << "Russian.lng";
        QTest::newRow("no handset configuration") << QString() << QByteArray() << "Russian.lng";
    }
    void chosenFile()
    {
        QFETCH(QString, setting);
        QFETCH(QByteArray, system);
        QFETCH(QString, loaded);
        FixtureTree tree;
        // A null array leaves the configuration out altogether, which is a case of its own.
        if (!system.isNull())
            tree.write(systemConfig, system);
        const ProgramFolder program(fourLanguages);
        ZLanguage language;
        language.appDir = program.appDir();
        // Capturing starts just before the load, so the text holds the trace of that call alone.
        StdoutCapture out;
        language.loadLngFile(setting);
        // appDir already ends in a slash, so the traced path has two of them before "lng".
        QCOMPARE(out.text(), "loadLngFile: fname->" + program.appDir().toUtf8() + "/lng/" +
                                 loaded.toUtf8() + "\nloadLngFile: end\n");
        // The bare file name is kept, without its folder.
        QCOMPARE(language.currentLngFile(), loaded);
        QCOMPARE(language.dlgSetting, loaded + ":DLG_SETTING");
        QCOMPARE(language.show, loaded + ":SHOW");
        QCOMPARE(language.loadLib, loaded + ":LOADLIB");
    }

    void missingTextsAreTheirKeys_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no such file
        QTest::newRow("no such file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("");
        // A key is found only in its own group: SHOW belongs to Menu, so the one under Info is
        // passed over.
        QTest::newRow("keys in the wrong group")
            << QByteArray("[Info]\nSHOW = x\nDLG_SETTING = y\n");
        QTest::newRow("keys of another case")
            << QByteArray("[Menu]\nshow = x\n[title]\nDLG_SETTING = y\n");
    }
    void missingTextsAreTheirKeys()
    {
        QFETCH(QByteArray, file);
        // A null array means an empty folder, while QByteArray("") is not null and gives a file of
        // no bytes.
        const ProgramFolder program(file.isNull() ? Files() : Files{{"Mine.lng", file}});
        FixtureTree tree;
        ZLanguage language;
        language.appDir = program.appDir();
        language.loadLngFile("Mine.lng");
        QCOMPARE(textsOf(language), keyNames());
        QCOMPARE(language.dlgSetting, QStringLiteral("DLG_SETTING"));
        // The requested name stays the current one even when the file does not exist.
        QCOMPARE(language.currentLngFile(), QStringLiteral("Mine.lng"));
    }

    void partlyTranslated()
    {
        const ProgramFolder program(
            Files{{"Part.lng", "[Menu]\nSHOW = Zeigen\nQUIT =\n[ProcInfo]\nTHREADS = Fäden\n"}});
        ZLanguage language;
        language.appDir = program.appDir();
        language.loadLngFile("Part.lng");
        // Starts from the keys, since every text the file lacks must fall back to its key; then
        // the three it does contain are put in.
        QStringList expected = keyNames();
        expected[0] = "Zeigen";
        expected[1] = ""; // present but empty is no missing text
        expected[37] = "Fäden";
        QCOMPARE(textsOf(language), expected);
    }

    void ownFilesAreNotMappedIntoTheHandset()
    {
        // The same relative place inside the handset tree holds another file.
        const ProgramFolder program(Files{{"English.lng", languageFile("English", "own")}});
        // The program folder comes first because its random path becomes a path inside the tree. A
        // load that went through the tree would read "mapped:SHOW".
        FixtureTree tree(FixtureTree::Entries{
            {program.lng() + "/English.lng", languageFile("English", "mapped")}});
        ZLanguage language;
        language.appDir = program.appDir();
        language.loadLngFile("English.lng");
        QCOMPARE(language.show, QStringLiteral("own:SHOW"));
    }

    void listing()
    {
        // Seven files, of which five hold ".lng" in their names. Among them are two with the same
        // display name and one with no name at all.
        const ProgramFolder program(Files{{"English.lng", languageFile("English", "e")},
                                          {"English.lng.bak", languageFile("English (old)", "b")},
                                          {"Twin1.lng", languageFile("Twin", "1")},
                                          {"Twin2.lng", languageFile("Twin", "2")},
                                          {"NoName.lng", "[Menu]\nSHOW = x\n"},
                                          {"readme.txt", languageFile("Text", "t")},
                                          {"English.LNG", languageFile("Upper", "u")}});
        // The kernel's order differs between file systems, so the expected order is read from the
        // folder and not written down.
        const QStringList files = program.listed();
        QCOMPARE(files.size(), 5);
        // A file without an LNG entry is listed as "-".
        const QHash<QString, QString> display = {{"English.lng", "English"},
                                                 {"English.lng.bak", "English (old)"},
                                                 {"Twin1.lng", "Twin"},
                                                 {"Twin2.lng", "Twin"},
                                                 {"NoName.lng", "-"}};
        ZLanguage language;
        language.appDir = program.appDir();

        // Takes every file as the current one in turn: the list and the trace stay the same and
        // only the index moves.
        for (const QString &current : files) {
            StdoutCapture out;
            const ZLanguage::LngList list = language.getLngList(current);
            QByteArray trace = "getLngList\n";
            QStringList shown;
            for (const QString &f : files) {
                trace += "getLngList: LNG->" + f.toUtf8() + "\n";
                shown << display[f];
            }
            QCOMPARE(out.text(), trace + "getLngList: end\n");
            QCOMPARE(list.displayNames, shown);
            QCOMPARE(list.current, files.indexOf(current));
        }

        const ZLanguage::LngList unknown = language.getLngList("German.lng");
        QCOMPARE(unknown.displayNames.size(), 5);
        // A file that is not in the list gives -1, and the names are still listed in full.
        QCOMPARE(unknown.current, -1);

        // Two files share a display name, and looking it up must give the one listed first,
        // whichever that is here.
        const QString firstTwin =
            files.indexOf("Twin1.lng") < files.indexOf("Twin2.lng") ? "Twin1.lng" : "Twin2.lng";
        QCOMPARE(language.getLngFileNam("Twin"), firstTwin);
        QCOMPARE(language.getLngFileNam("English (old)"), QStringLiteral("English.lng.bak"));
        QCOMPARE(language.getLngFileNam("-"), QStringLiteral("NoName.lng"));
        // "Upper" stands only in English.LNG, which is not listed, and "english" differs in case;
        // both give an empty name.
        QCOMPARE(language.getLngFileNam("Upper"), QString());
        QCOMPARE(language.getLngFileNam("english"), QString());
    }

    void listingWithoutFolder()
    {
        QTemporaryDir dir;
        ZLanguage language;
        // The temporary folder has no "lng" in it. The failure shows in the trace and the result
        // is an empty list, not an end of the program.
        language.appDir = dir.path() + "/";
        StdoutCapture out;
        const ZLanguage::LngList list = language.getLngList("English.lng");
        QCOMPARE(out.text(), "getLngList\n" + separator + "getLngList: Can't open SD Card\n" +
                                 separator + "getLngList: end\n");
        QVERIFY(list.displayNames.isEmpty());
        QCOMPARE(language.getLngFileNam("English"), QString());
    }

    // The files delivered beside the program.
    void deliveredFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("fontFamily");
        QTest::newRow("English") << "English.lng"
                                 << "English"
                                 << "DejaVu Sans";
        QTest::newRow("Russian") << "Russian.lng"
                                 << "Русский"
                                 << "DejaVu Sans";
        QTest::newRow("Ukrainian") << "Ukrainian.lng"
                                   << "Українська"
                                   << "DejaVu Sans";
        QTest::newRow("Chinese") << "Chinese.lng"
                                 << "简体中文"
                                 << "WenQuanYi Micro Hei";
    }
    void deliveredFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, display);
        QFETCH(QString, fontFamily);
        // The environment has to name the folder of the programs; unset, the path would start at
        // "/kestrel/" and the checks below would fail.
        const QString appDir = qEnvironmentVariable("HANDSET_APPS_DIR") + "/kestrel/";
        ZLanguage language;
        language.appDir = appDir;
        language.loadLngFile(file);
        // Reads the same file a second time without ZLanguage, as a measure for what was loaded.
        const ZConfig own(ZConfig::OwnFile{appDir + "lng/" + file}, false);
        QCOMPARE(own.readEntry("Info", "LNG"), display);

        // The family is chosen by row, because a width means little in a font that lacks the
        // characters of the language.
        QFont font(fontFamily);
        font.setPixelSize(16); // the largest list font of the defaults
        const QFontMetrics metrics(font);
        const QStringList texts = textsOf(language);
        for (int i = 0; i < texts.size(); ++i) {
            const ZLanguage::Text &t = ZLanguage::texts[i];
            // Has to be checked by itself: an entry that is present but empty is loaded as an
            // empty text, so the comparison below would let it pass.
            QVERIFY2(!own.readEntry(t.group, t.key).isEmpty(), t.key);
            QCOMPARE(texts[i], own.readEntry(t.group, t.key));
            // A row of the settings form leaves the text about 260 of the screen's 320 pixels.
            QVERIFY2(metrics.horizontalAdvance(texts[i]) <= 260,
                     qPrintable(QLatin1String(t.key) + ": " + texts[i]));
        }
    }
};

// Font metrics need a graphical application, though no window is opened.
HANDSET_TEST_MAIN(QApplication, TestLanguage)
#include "test_language.moc"
