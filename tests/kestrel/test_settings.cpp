/*
 * Checks how ZSettings loads and saves the configuration file, what it takes from the program path
 * and how it finds the Java folder on the card. Each test builds a FixtureTree first, so that
 * handset paths resolve inside it, then a ZLanguage, then a ZSettings, which loads the file as it
 * is constructed. Settings are compared as lists of text through options(), and the file is
 * checked as raw bytes or read back through ZConfig. The full-disk test sends settings saves and
 * favourite changes through one helper, so both have to meet the same rule.
 */
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "fixturetree.h"
#include "fulldisk.h"
#include "handsettest.h"
#include "platform/zconfig.h"
#include "ui/favourites.h"

#include <QTest>

#include <dirent.h>

namespace
{

// The path as the handset knows it. ZConfig takes it as it stands, while tree.file() gives the
// real place of the same file under the fixture.
const QString config = QString::fromLatin1(ZSettings::configFile);
// What the settings take from this is the folder: the "absolute" row of programFolder expects
// everything up to and including the last slash.
const QString program = QStringLiteral("/usr/SYSqtapp/kestrel/kestrel");

// The eighteen keys the settings store, as group and key.
const QList<QPair<QString, QString>> storedKeys = {{"Task", "FiltrProc"},
                                                   {"Task", "ShowAppNoWindow"},
                                                   {"Task", "ShowJavaIcon"},
                                                   {"Task", "ShowNativIcon"},
                                                   {"Task", "ShowIconOnRunApp"},
                                                   {"Task", "FiltrProcList"},
                                                   {"General", "SendReaisePhone"},
                                                   {"General", "SendGoToIDLE"},
                                                   {"General", "Lng"},
                                                   {"Font", "ListFontSize"},
                                                   {"Font", "PanelFontSize"},
                                                   {"Key", "ShowInfoByGreen"},
                                                   {"Key", "KillByC"},
                                                   {"General", "TimeInCaption"},
                                                   {"Font", "UserFont"},
                                                   {"Font", "PanelColor_R"},
                                                   {"Font", "PanelColor_G"},
                                                   {"Font", "PanelColor_B"}};

// Every option as text, so two settings compare in one line.
QStringList options(const ZSettings &s)
{
    // The order is shared with defaults and with the expected list in loadsEveryStoredOption, so a
    // new option has to go to the same position in each. The list has sixteen entries for eighteen
    // stored keys because the three colour components become one name such as "#ff8000". A bool
    // comes out as "0" or "1".
    return {QString::number(s.sendReaisePhone),
            QString::number(s.sendGoToIDLE),
            QString::number(s.filtrProc),
            QString::number(s.showJavaIcon),
            QString::number(s.showNativIcon),
            QString::number(s.showAppNoWindow),
            QString::number(s.showIconOnRunApp),
            QString::number(s.showInfoByGreen),
            QString::number(s.killByC),
            QString::number(s.panelFontSize),
            QString::number(s.listFontSize),
            QString::number(s.timeInCaption),
            s.filtrProcList,
            s.panelColor.name(),
            QString::number(s.userFont),
            s.lng};
}

// Same order as options(): index 9 is the panel font size, 10 the list font size, 13 the colour.
// savingWritesAllKeysAndKeepsFavourites replaces index 10 by number, so an entry inserted before
// it would shift what that test changes.
const QStringList defaults = {
    "1",
    "0",
    "1",
    "1",
    "1",
    "0",
    "1",
    "1",
    "0",
    "14",
    "16",
    "0",
    "!am!phone!messaging!brwdaemon!misc1!windowsserver!Kestrel!vr!addrbk!br!",
    "#000000",
    "0",
    ""};

// The first entry of a folder as the kernel lists it that passes keep.
template <typename Keep> QString firstListed(const QString &folder, Keep keep)
{
    // Read with readdir and not with QDir, whose default sorting by name would hide the kernel's
    // order.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return QString();
    // Stays null when no entry passes, which is also the result for a folder that cannot be
    // opened: a missing card and a card without a match look alike.
    QString found;
    // The listing also brings ".", ".." and plain files, so ruling them out is up to keep.
    while (const dirent *e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (keep(name)) {
            found = name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// A plain enum, so that a value can travel through an int column of the test data and be cast back
// with Write(write).
enum Write { SettingsSave, FavouriteRenamed, FavouriteDeleted };

// Makes one write of the configuration file; true when it says the file now holds it, which
// must agree with what the file then holds.
bool writeConfiguration(Write write, ZSettings &settings)
{
    switch (write) {
    case SettingsSave:
        return settings.saveSettings();
    case FavouriteRenamed: {
        // Acts on slot 0, so the file must hold a name0 beforehand. True takes both the reported
        // success and the new name read back.
        const bool stored = Favourites::rename(0, QStringLiteral("Renamed"));
        return stored && Favourites::name(0) == QLatin1String("Renamed");
    }
    case FavouriteDeleted: {
        // A deleted slot reads back with an empty name, so success is remove() returning true and
        // slot 0 having no name left.
        const bool stored = Favourites::remove(0);
        return stored && Favourites::name(0).isEmpty();
    }
    }
    // Reached just for a number that is none of the enumerators.
    return false;
}

} // namespace

// Each run of a test, one per data row where there are rows, builds its own tree, language and
// settings, so no run sees a file that another one saved.
class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultsWhenNothingIsStored_data()
    {
        QTest::addColumn<QByteArray>("file");
        // A null byte array stands for no file at all, while QByteArray("") in the next row is
        // empty but not null and makes a file of zero bytes. The test tells them apart with
        // isNull().
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("only favourites") << QByteArray("[App]\nname0 = Notes\nrun0 = x\n");
        // Keys that are there but hold no usable value: the options must come out as 1 and 16,
        // just as if the keys were missing.
        QTest::newRow("unreadable values")
            << QByteArray("[Task]\nFiltrProc = maybe\n[Font]\nListFontSize = big\n");
    }
    void defaultsWhenNothingIsStored()
    {
        QFETCH(QByteArray, file);
        FixtureTree tree;
        if (!file.isNull())
            tree.write(config, file);
        ZLanguage language;
        const ZSettings settings(language, program);
        QCOMPARE(options(settings), defaults);
        QVERIFY(settings.javaFolderInSD.isNull());
        // Loading writes nothing.
        QCOMPARE(QFile::exists(tree.file(config)), !file.isNull());
        // A null and an empty QByteArray compare equal, so it is the existence check above that
        // tells a missing file from an empty one.
        QCOMPARE(tree.read(config), file);
    }

    // Each option gets a value other than its default, so one that was not loaded would show up in
    // the comparison.
    void loadsEveryStoredOption()
    {
        FixtureTree tree({{config, "[General]\nSendReaisePhone = 0\nSendGoToIDLE = 1\n"
                                   "Lng = English.lng\nTimeInCaption = 1\n"
                                   "[Task]\nFiltrProc = 0\nFiltrProcList = !x!\n"
                                   "ShowJavaIcon = 0\nShowNativIcon = 0\nShowAppNoWindow = 1\n"
                                   "ShowIconOnRunApp = 0\n"
                                   "[Font]\nPanelFontSize = 9\nListFontSize = 20\n"
                                   "PanelColor_R = 255\nPanelColor_G = 128\nPanelColor_B = 0\n"
                                   "UserFont = 1\n"
                                   "[Key]\nShowInfoByGreen = 0\nKillByC = 1\n"}});
        ZLanguage language;
        const ZSettings settings(language, program);
        // Positions follow options(). The components 255, 128 and 0 are ff, 80 and 00 in
        // hexadecimal, hence "#ff8000".
        const QStringList expected = {"0", "1", "0",  "0", "0",   "1",       "0", "0",
                                      "1", "9", "20", "1", "!x!", "#ff8000", "1", "English.lng"};
        QCOMPARE(options(settings), expected);
        // Loading must also hand the language file on to the ZLanguage; the list above covers just
        // the settings' own copy of the name.
        QCOMPARE(language.currentLngFile(), QStringLiteral("English.lng"));
    }

    void colourComponents_data()
    {
        // The text starts right after "PanelColor_R = ", which the test puts in front. The first
        // number is therefore red, and the lines after it bring their own keys.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QColor>("loaded");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("orange") << QByteArray("255\nPanelColor_G = 128\nPanelColor_B = 0")
                                << QColor(255, 128, 0) << QStringList{"255", "128", "0"};
        // 300 becomes 255, -5 becomes 0 and 7 stays. The values have to be held before the colour
        // is made, since QColor is invalid when a component lies outside 0 to 255.
        QTest::newRow("outside 0 to 255 held at the ends")
            << QByteArray("300\nPanelColor_G = -5\nPanelColor_B = 7") << QColor(255, 0, 7)
            << QStringList{"255", "0", "7"};
    }
    void colourComponents()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QColor, loaded);
        QFETCH(QStringList, saved);
        FixtureTree tree({{config, "[Font]\nPanelColor_R = " + stored + "\n"}});
        ZLanguage language;
        ZSettings settings(language, program);
        QCOMPARE(settings.panelColor, loaded);
        // Saved without touching the colour, so the file must now hold the held components in
        // place of the numbers it was loaded from.
        QVERIFY(settings.saveSettings());
        const ZConfig file(config, false);
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separators between its arguments.
        QCOMPARE((QStringList{file.readEntry("Font", "PanelColor_R"),
                              file.readEntry("Font", "PanelColor_G"),
                              file.readEntry("Font", "PanelColor_B")}),
                 saved);
    }

    void savingWritesAllKeysAndKeepsFavourites()
    {
        // The slots have a gap from 0 to 5, and run5 contains a semicolon; neither may be altered
        // by a save of the settings.
        const QByteArray favourites = "[App]\nname0 = Notes\nrun0 = {0000-11}\nicon0 = n.png\n"
                                      "name5 = Shell\nrun5 = echo hi; ls\n";
        FixtureTree tree({{config, "# kept\n[General]\nOther = keep me\n\n" + favourites}});
        ZLanguage language;
        ZSettings settings(language, program);
        settings.listFontSize = 22;
        QVERIFY(settings.saveSettings());

        const QByteArray saved = tree.read(config);
        // Compared as one block of bytes, so the order and spacing of the lines must survive as
        // well as the values.
        QVERIFY2(saved.contains(favourites), saved.constData());
        QVERIFY(saved.startsWith("# kept\n"));
        const ZConfig file(config, false);
        // "absent" comes back for a missing key, whereas a key stored with an empty value, as Lng
        // is here, counts as present.
        for (const auto &[group, key] : storedKeys)
            QVERIFY2(file.readEntry(group, key, "absent") != QLatin1String("absent"),
                     qPrintable(group + "/" + key));
        QCOMPARE(file.readEntry("General", "Other"), QStringLiteral("keep me"));
        QCOMPARE(file.readEntry("App", "run5"), QStringLiteral("echo hi; ls"));

        // A new language and new settings make sure the values come from the file and not from the
        // objects that saved it.
        ZLanguage again;
        const ZSettings reloaded(again, program);
        QStringList expected = defaults;
        // Index 10 is listFontSize in the order of options().
        expected[10] = "22";
        QCOMPARE(options(reloaded), expected);
    }

    void savingAllOptionsReadsBackTheSame()
    {
        // The path ending in a slash makes an empty folder, so the save has to create the file
        // itself.
        FixtureTree tree(FixtureTree::Entries{{"/ezxlocal/download/appwrite/setup/", {}}});
        ZLanguage language;
        ZSettings settings(language, program);
        // From here on each option is set to something other than its default. With a default
        // value the reload would match even if the key had not been written.
        settings.sendReaisePhone = false;
        settings.sendGoToIDLE = true;
        settings.filtrProc = false;
        settings.showJavaIcon = false;
        settings.showNativIcon = false;
        settings.showAppNoWindow = true;
        settings.showIconOnRunApp = false;
        settings.showInfoByGreen = false;
        settings.killByC = true;
        settings.panelFontSize = 11;
        settings.listFontSize = 12;
        settings.timeInCaption = true;
        settings.filtrProcList = "!a b!";
        settings.panelColor = QColor(1, 2, 3);
        settings.userFont = true;
        settings.lng = "Chinese.lng";
        QVERIFY(settings.saveSettings());
        ZLanguage again;
        const ZSettings reloaded(again, program);
        QCOMPARE(options(reloaded), options(settings));
    }

    // Each write of the configuration file on a full disk: the file stays byte for byte as it
    // was, no companion is left beside it, and the settings save says it failed. Once there is
    // room again the same write goes through.
    void aFullDiskLeavesTheConfigurationAsItWas_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("settings save") << int(SettingsSave) << true;
        // Starts without a file, so the failed save must not leave an empty or partial one behind
        // either.
        QTest::newRow("first settings save") << int(SettingsSave) << false;
        QTest::newRow("favourite renamed") << int(FavouriteRenamed) << true;
        QTest::newRow("favourite deleted") << int(FavouriteDeleted) << true;
    }
    void aFullDiskLeavesTheConfigurationAsItWas()
    {
        QFETCH(int, write);
        QFETCH(bool, fileThere);
        const QByteArray old =
            fileThere ? "# kept\n[General]\nLng = English.lng\n\n[Font]\nListFontSize = 16\n\n"
                        "[App]\nname0 = Notes\nrun0 = {0000-11}\nicon0 = n.png\n"
                      : QByteArray();
        FixtureTree tree(fileThere ? FixtureTree::Entries{{config, old}} : FixtureTree::Entries{});
        ZLanguage language;
        ZSettings settings(language, program);
        // Changed in memory after loading 16, so that the failed save has something to take back.
        settings.listFontSize = 22;
        FullDisk disk(tree.file("/ezxlocal/download/appwrite/setup"));
        SKIP_UNLESS_FULL(disk);
        // Taken as the last step before the write, so any difference found later was made by the
        // write.
        const FullDisk::Snapshot before = disk.snapshot();

        QVERIFY(!writeConfiguration(Write(write), settings));
        QCOMPARE(disk.snapshot(), before);
        QCOMPARE(tree.read(config), old);
        // One number serves both rows: 16 is what the old file stores, and it is also the default
        // when there is no file.
        if (write == SettingsSave) // the settings hold again what the file holds
            QCOMPARE(settings.listFontSize, 16);

        disk.makeRoom();
        QVERIFY(writeConfiguration(Write(write), settings));
        // The list font size is back at 16 by now, so for the settings save the difference comes
        // from the other stored keys, which the old file lacks.
        QVERIFY(tree.read(config) != old);
        // The folder holds the configuration file alone, so the successful write left no helper
        // file either.
        QCOMPARE(disk.snapshot().keys(), QStringList{"kx_kestrel.cfg"});
    }

    void programFolder_data()
    {
        QTest::addColumn<QString>("programPath");
        QTest::addColumn<QString>("appDir");
        // The folder keeps its last slash, so a file name can be appended directly. A path without
        // a slash gives an empty folder, and "/kestrel" gives "/".
        QTest::newRow("absolute") << program << QStringLiteral("/usr/SYSqtapp/kestrel/");
        QTest::newRow("bare name") << QStringLiteral("kestrel") << QString();
        QTest::newRow("relative") << QStringLiteral("./kestrel") << QStringLiteral("./");
        QTest::newRow("root") << QStringLiteral("/kestrel") << QStringLiteral("/");
    }
    void programFolder()
    {
        QFETCH(QString, programPath);
        QFETCH(QString, appDir);
        FixtureTree tree;
        ZLanguage language;
        const ZSettings settings(language, programPath);
        QCOMPARE(settings.appDir, appDir);
        // Nothing else in this test sets it, so constructing the settings must have passed the
        // folder on to the language.
        QCOMPARE(language.appDir, appDir);
    }

    void javaFolderOnTheCard_data()
    {
        QTest::addColumn<FixtureTree::Entries>("entries");
        QTest::addColumn<QStringList>("candidates"); // any of them, whichever is listed first
        QTest::newRow("no card") << FixtureTree::Entries{} << QStringList();
        QTest::newRow("card without one")
            << FixtureTree::Entries{{"/mmc/mmca1/.system/java/", {}}} << QStringList();
        QTest::newRow("one") << FixtureTree::Entries{{"/mmc/mmca1/.system/java/", {}},
                                                     {"/mmc/mmca1/.system/java_1234/", {}}}
                             << QStringList{"java_1234"};
        QTest::newRow("anywhere in the name")
            << FixtureTree::Entries{{"/mmc/mmca1/.system/my_java_x/", {}}}
            << QStringList{"my_java_x"};
        QTest::newRow("case counts")
            << FixtureTree::Entries{{"/mmc/mmca1/.system/Java_1/", {}}} << QStringList();
        QTest::newRow("files do not count")
            << FixtureTree::Entries{{"/mmc/mmca1/.system/java_notes.txt", "x"}} << QStringList();
        // Which of the three is listed first depends on the file system and not on the order of
        // creation, so the row allows each of them.
        QTest::newRow("two folders") << FixtureTree::Entries{{"/mmc/mmca1/.system/java_aaa/", {}},
                                                             {"/mmc/mmca1/.system/java_bbb/", {}},
                                                             {"/mmc/mmca1/.system/java_ccc/", {}}}
                                     << QStringList{"java_aaa", "java_bbb", "java_ccc"};
    }
    void javaFolderOnTheCard()
    {
        QFETCH(FixtureTree::Entries, entries);
        QFETCH(QStringList, candidates);
        FixtureTree tree(entries);
        ZLanguage language;
        const ZSettings settings(language, program);
        // Found by listing the real folder once the tree is built. Where no candidate is given the
        // filter rejects everything and the result is null.
        const QString expected =
            firstListed(tree.file("/mmc/mmca1/.system"),
                        [&](const QString &n) { return candidates.contains(n); });
        QCOMPARE(settings.javaFolderInSD, expected);
        // QCOMPARE on strings treats null and empty as equal, so "no folder" being null needs its
        // own check.
        QCOMPARE(settings.javaFolderInSD.isNull(), candidates.isEmpty());
        QCOMPARE(ZSettings::getJavaFolderInSD(), expected);
    }
};

// QCoreApplication is enough here: QColor is a plain value type, and these tests show no window.
HANDSET_TEST_MAIN(QCoreApplication, TestSettings)
#include "test_settings.moc"
