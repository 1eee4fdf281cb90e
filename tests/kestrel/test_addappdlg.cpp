/*
 * Drives the dialog that adds an application to the favourites, from registry files in a crafted
 * handset tree to the entries written in the config file. Each test plants registries and mostly a
 * config, builds the program folder and the dialog, and works it with soft keys. The outcome is
 * read from the list rows, the dialog's result and the config file. The tree has to stand before
 * the program folder, since the settings are read while that folder is set up, and before the
 * dialog, whose rows come from the registries.
 */
#include "fixturetree.h"
#include "fulldisk.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "keydriver.h"

#include "platform/registries.h"
#include "platform/regularfile.h"
#include "platform/zconfig.h"
#include "ui/zaddappdlg.h"
#include "widgets/zlistbox.h"

#include <QTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QString config = QString::fromLatin1(ZSettings::configFile);

// A distinct AppID for each n, in the braced form the dialog stores.
QString appId(int n)
{
    // The number is written in decimal and padded with zeros to the twelve digits of a UUID's last
    // part, so 5 ends in 000000000005. More than twelve digits would break the form.
    return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

// Makes one registry group as text. An empty appId or appName still writes its key, with no value,
// which is how a group lacking one of them is made; more takes further "Key = value" lines, parted
// by line breaks.
QByteArray group(const QString &name, const QString &appId, const QString &appName,
                 const QString &more = QString())
{
    // The four texts go in with a single arg call, so a "%1" inside one of them would not be
    // replaced by the next.
    return QStringLiteral("[%1]\nAppID = %2\nName = %3\n%4\n")
        .arg(name, appId, appName, more)
        .toUtf8();
}

// The favourites group with the given slots in use.
QByteArray favourites(const QList<int> &used)
{
    // The group header is written even when no slot is used, so an empty list gives a file with an
    // empty [App] group. Slot 3 adds "name3 = Fav 3", "run3 = {f3}" and "icon3 = f.png", the one
    // arg call filling each %1.
    QByteArray text = "[App]\n";
    for (int slot : used)
        text +=
            QStringLiteral("name%1 = Fav %1\nrun%1 = {f%1}\nicon%1 = f.png\n").arg(slot).toUtf8();
    return text;
}

// The names as the list shows them, top to bottom: sub-item 1 of a row is its name, while the
// tests take its picture from column 0. The dialog must hold a list box, as the pointer is used
// unchecked.
QStringList rowNames(const ZAddAppDlg &dlg)
{
    const auto *list = dlg.findChild<ZListBox *>();
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->getSubItemText(1);
    return names;
}

} // namespace

class TestAddAppDlg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Card, system, then downloaded registry, each in file order; a group needs both an AppID
    // that is a UUID and a Name, and one application in two registries is listed twice.
    void listsTheRegistries()
    {
        // Five of the eight groups qualify. c2 has an empty AppID, c3 has a command where the UUID
        // should be, and s2 has an empty Name. s3 and i1 share AppID 4 and the name Notes, so
        // Notes appears twice in a row, once for each registry.
        FixtureTree tree({{Registries::cardRegistry(),
                           group("c1", appId(1), "Card game") + group("c2", "", "No id") +
                               group("c3", "touch /mmc/mmca1/x", "Command")},
                          {Registries::systemRegistry(), group("s1", appId(2), "Clock") +
                                                             group("s2", appId(3), "") +
                                                             group("s3", appId(4), "Notes")},
                          {Registries::installedDB(),
                           group("i1", appId(4), "Notes") + group("i2", appId(5), "Мапа")}});
        KestrelFolder app;
        ZAddAppDlg dlg(*app.settings, app.language);
        QCOMPARE(dlg.windowTitle(), app.language.dlgAdd);
        QCOMPARE(rowNames(dlg), (QStringList{"Card game", "Clock", "Notes", "Notes", "Мапа"}));
    }

    // The icon a favourite gets and the picture its row shows.
    void icons_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("storedIcon");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("Icon found in the application's folder, 48 shown at 19")
            << "SimpleIcon =\nIcon = app.png\nDirectory = /usr/apps/x"
            << "/usr/apps/x/app.png" << QSize(19, 19);
        QTest::newRow("SimpleIcon first, 16 kept at 16")
            << "SimpleIcon = /usr/pics/small.png\nIcon = app.png\nDirectory = /usr/apps/x"
            << "/usr/pics/small.png" << QSize(16, 16);
        QTest::newRow("BigIcon when the others are empty")
            << "BigIcon = /usr/pics/small.png"
            << "/usr/pics/small.png" << QSize(16, 16);
        QTest::newRow("a GIF name is a theme icon") << "Icon = phone.gif\nDirectory = /usr/apps/x"
                                                    << "phone.gif" << QSize(19, 19);
        QTest::newRow("a theme name the theme lacks: no picture") << "Icon = none.gif"
                                                                  << "none.gif" << QSize();
        QTest::newRow("no file anywhere: the running application's picture")
            << "Icon = gone.png\nDirectory = /usr/apps/x"
            << "/usr/apps/x/gone.png" << QSize(16, 16);
        QTest::newRow("no icon keys: the running application's picture")
            << "Directory = /usr/apps/x"
            << "/usr/apps/x/" << QSize(16, 16);
    }
    void icons()
    {
        QFETCH(QString, keys);
        QFETCH(QString, storedIcon);
        QFETCH(QSize, picture);
        // The config starts empty, so the first free slot is 0 and the added icon is looked for
        // under icon0.
        FixtureTree tree(
            {{Registries::systemRegistry(), group("a", appId(1), "App", keys)}, {config, {}}});
        // The two pictures differ in size so that the row tells which one was read: the 48 pixel
        // file is shown at 19, the 16 pixel file stays at 16.
        writePicture(tree.file("/usr/apps/x/app.png"), 48);
        writePicture(tree.file("/usr/pics/small.png"), 16);
        KestrelFolder app;
        ZAddAppDlg dlg(*app.settings, app.language);
        const auto *list = dlg.findChild<ZListBox *>();
        QCOMPARE(list->count(), 1);
        // A default QSize is -1 by -1 and so not valid, but a null pixmap reports 0 by 0; the row
        // that expects no picture is turned into the latter before comparing.
        QCOMPARE(list->item(0)->getPixmap(0).size(), picture.isValid() ? picture : QSize(0, 0));
        QCOMPARE(KeyDriver::execWithKeys(&dlg, KeyDriver::qtKeys({"SoftLeft"})).result, 1);
        QCOMPARE(ZConfig(config, false).readEntry("App", "icon0"), storedIcon);
    }

    // A card registry naming a FIFO, a folder or a huge file as the picture: none is read (a
    // FIFO would hold the dialog), the row shows the default picture for what is no file and
    // none for a file too large to read, and the keys add it.
    void aPictureThatIsNoFileShowsNoPicture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("showsDefault");
        QTest::newRow("FIFO") << "fifo" << true;
        QTest::newRow("folder") << "folder" << true;
        QTest::newRow("huge file") << "huge" << false;
    }
    void aPictureThatIsNoFileShowsNoPicture()
    {
        QFETCH(QString, kind);
        QFETCH(bool, showsDefault);
        const QString picture = QStringLiteral("/mmc/mmca1/pic.png");
        FixtureTree tree(
            {{Registries::cardRegistry(), group("c", "{4c7f0d2e-9b1a-4e53-8f26-0d9e3b5a7c18}",
                                                "Card game", "SimpleIcon = " + picture)},
             {config, {}}});
        // The registry names the picture by its handset path, while mkfifo and truncate need the
        // host path inside the tree, encoded as a file name.
        const QByteArray host = QFile::encodeName(tree.file(picture));
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(host.constData(), 0644), 0);
        } else if (kind == "folder") {
            tree.makeFolder(picture);
        } else {
            writePicture(tree.file(picture), 16);
            // Grows a good PNG to one byte over the limit. Its start stays a readable picture, so
            // the size is what sets this file apart from one that would be shown.
            QCOMPARE(::truncate(host.constData(), RegularFile::maxBytes + 1), 0);
        }
        KestrelFolder app;
        ZAddAppDlg dlg(*app.settings, app.language);
        QCOMPARE(rowNames(dlg), QStringList{"Card game"});
        const QImage shown = dlg.findChild<ZListBox *>()->item(0)->getPixmap(0).toImage();
        if (showsDefault) {
            const QImage runApp(app.file("img/run_app.png"));
            // QImage's comparison also looks at the pixel format, and the way through a pixmap may
            // change it, so the shown picture is first brought to the format of the file.
            QCOMPARE(shown.convertToFormat(runApp.format()), runApp);
        } else {
            QVERIFY(shown.isNull());
        }
        QCOMPARE(KeyDriver::execWithKeys(&dlg, KeyDriver::qtKeys({"SoftLeft"})).result, 1);
        QCOMPARE(ZConfig(config, false).readEntry("App", "name0"), QStringLiteral("Card game"));
        // Just the end is compared, which leaves room for a prefix before the card path in the
        // stored icon.
        QVERIFY(ZConfig(config, false).readEntry("App", "icon0").endsWith(picture));
    }

    // The second row, chosen with Down, goes into the first free slot.
    void addsToTheFirstFreeSlot_data()
    {
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<int>("slot");
        QTest::newRow("none used") << QList<int>{} << 0;
        // The gap counts, not the end: with 0, 1 and 3 taken the entry goes to 2, though 4 is free
        // as well.
        QTest::newRow("0, 1 and 3 used") << QList<int>{0, 1, 3} << 2;
        QTest::newRow("19 free") << QList<int>{0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                               10, 11, 12, 13, 14, 15, 16, 17, 18}
                                 << 19;
    }
    void addsToTheFirstFreeSlot()
    {
        QFETCH(QList<int>, used);
        QFETCH(int, slot);
        FixtureTree tree(
            {{Registries::systemRegistry(), group("a", appId(1), "First", "Icon = a.gif") +
                                                group("b", appId(2), "Second", "Icon = b.gif")},
             {config, favourites(used)}});
        KestrelFolder app;
        ZAddAppDlg dlg(*app.settings, app.language);
        // Capturing begins after the dialog is built, so the exact comparison below covers what
        // the key presses print and nothing from the set-up.
        StdoutCapture out;
        const auto run = KeyDriver::execWithKeys(&dlg, KeyDriver::qtKeys({"Down", "SoftLeft"}));
        QCOMPARE(out.text(), "ZAddAppDlg: OK: Add app\nZAddAppDlg: OK:  End\n");
        QCOMPARE(run.result, 1);
        const ZConfig file(config, false);
        const QString n = QString::number(slot);
        // The three keys of the slot must come from the second registry group, which shows that
        // Down moved the choice before the add.
        QCOMPARE(file.readEntry("App", "name" + n), QStringLiteral("Second"));
        QCOMPARE(file.readEntry("App", "run" + n), appId(2));
        QCOMPARE(file.readEntry("App", "icon" + n), QStringLiteral("b.gif"));
        // Favourites that were there before keep their names, so the add neither moves nor
        // overwrites a taken slot.
        for (int other : used)
            QCOMPARE(file.readEntry("App", "name" + QString::number(other)),
                     QStringLiteral("Fav %1").arg(other));
    }

    // All twenty in use, Cancel, or an add onto a full disk: the file stays as it was, with no
    // companion beside it (the dialog closes as after any add; a failed write is noted, OK on
    // the note, and the dialog stays until Cancel).
    void fileUnchanged_data()
    {
        QTest::addColumn<int>("usedSlots");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("diskFull");
        // The result is 1 here too: OK closes the dialog as accepted even though no slot was free,
        // so a caller can't take 1 as proof that something was stored.
        QTest::newRow("all 20 used") << 20 << QStringList{"SoftLeft"} << 1 << false;
        QTest::newRow("cancelled") << 2 << QStringList{"SoftRight"} << 0 << false;
        // The first SoftLeft tries the add, the second closes the note about the failed write, and
        // SoftRight then cancels the dialog that stayed open, hence result 0.
        QTest::newRow("disk full")
            << 2 << QStringList{"SoftLeft", "SoftLeft", "SoftRight"} << 0 << true;
    }
    void fileUnchanged()
    {
        QFETCH(int, usedSlots);
        QFETCH(QStringList, keys);
        QFETCH(int, result);
        QFETCH(bool, diskFull);
        QList<int> used;
        // Slots are filled from 0 without gaps. With two used, slot 2 is free, so an unchanged
        // file is due to the cancel or the full disk and not to a lack of room.
        for (int i = 0; i < usedSlots; ++i)
            used << i;
        FixtureTree tree({{Registries::systemRegistry(), group("a", appId(1), "First")},
                          {config, favourites(used)}});
        // Declared outside the if so that the disk, once made, lasts until the test ends. It is
        // set up after the tree has written the config, which needs the room.
        std::optional<FullDisk> disk;
        if (diskFull) {
            disk.emplace(tree.file("/ezxlocal/download/appwrite/setup"));
            SKIP_UNLESS_FULL(*disk);
        }
        KestrelFolder app;
        ZAddAppDlg dlg(*app.settings, app.language);
        const auto run = KeyDriver::execWithKeys(&dlg, KeyDriver::qtKeys(keys));
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, result);
        QCOMPARE(tree.read(config), favourites(used));
        QCOMPARE(QDir(tree.file("/ezxlocal/download/appwrite/setup")).entryList(QDir::Files),
                 QStringList{"kx_kestrel.cfg"});
    }

    // Without registries the list is empty: Add does nothing and the dialog stays open.
    void addWithoutRowsStaysOpen()
    {
        FixtureTree tree;
        KestrelFolder app;
        ZAddAppDlg dlg(*app.settings, app.language);
        QVERIFY(rowNames(dlg).isEmpty());
        bool openAfterAdd = false;
        // The dialog has to be looked at between two keys, so the keys are pressed one by one
        // while it runs. The finding is kept in a variable and checked afterwards, because a
        // failing QVERIFY in the lambda would leave just the lambda.
        const auto run = KeyDriver::execWhile(&dlg, [&] {
            KeyDriver::press("SoftLeft");
            openAfterAdd = dlg.isVisible();
            KeyDriver::press("SoftRight");
        });
        QVERIFY(run.closedInTime);
        QVERIFY(openAfterAdd);
        QCOMPARE(run.result, 0);
        // The tree had no config to begin with, so this shows that neither opening the dialog nor
        // an add without a row creates one.
        QVERIFY(!QFile::exists(tree.file(config)));
    }
};

HANDSET_TEST_MAIN(ZApplication, TestAddAppDlg)
#include "test_addappdlg.moc"
