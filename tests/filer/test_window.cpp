#include "filerscreen.h"
#include "fixturetree.h"
#include "handsettest.h"

#include "application/zapplication.h"

#include <QEventLoop>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace
{

// A card with folders and files in mixed letter case, hidden entries, a folder link and two
// levels of folders.
FixtureTree cardTree()
{
    // Directly in mmca1 this gives three folders (.hidden, Alpha, beta) and four files, the
    // numbers the tests below expect; changing an entry here changes them all. Zeta.txt and
    // zeta.txt need a host file system that tells case apart.
    return FixtureTree({{"/mmc/mmca1/beta/", {}},
                        {"/mmc/mmca1/Alpha/inner/deep/x.txt", "x"},
                        {"/mmc/mmca1/Alpha/inner/a.txt", "a"},
                        {"/mmc/mmca1/Alpha/inner/b.txt", "b"},
                        {"/mmc/mmca1/Alpha/first/", {}},
                        {"/mmc/mmca1/.hidden/", {}},
                        {"/mmc/mmca1/zeta.txt", "z"},
                        {"/mmc/mmca1/Zeta.txt", "Z"},
                        {"/mmc/mmca1/.dotfile", "d"},
                        {"/mmc/mmca1/Фото.png", "p"}});
}

// A file whose handset path is given as bytes, which need not be UTF-8.
bool makeFile(const FixtureTree &tree, const QByteArray &handsetPath)
{
    // Plain open() takes the name as raw bytes, whereas a QString could not carry a byte that is
    // not valid UTF-8. O_EXCL makes the call fail if the file already exists.
    const int fd = ::open((QFile::encodeName(tree.root()) + handsetPath).constData(),
                          O_WRONLY | O_CREAT | O_EXCL, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

} // namespace

class TestFilerWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { delete window; }

    void listsFoldersThenFilesByCharacterCode_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QStringList>("menu");
        // Folders come first, then files, each group by character code: the dot (46) before A (65)
        // before b (98), and Z (90) before z (122) before the Cyrillic letter.
        const QStringList all{".hidden",  "Alpha",    "beta",    ".dotfile",
                              "Zeta.txt", "zeta.txt", "Фото.png"};
        const QStringList folders{".hidden", "Alpha", "beta"};
        QTest::newRow("browse") << QList<int>{} << all << "  Folders:3 Files:4"
                                << QStringList{"Delete", "Check more  ",    "Manage",
                                               "Fing  ", "Create folder  ", "About "};
        QTest::newRow("check more")
            << Keys::menu(1) << all << "  Folders:0 Files:0"
            << QStringList{"Cancel", "Delete", "Copy  ", " Cut  ", "SelAll", "Clean All"};
        // No row was chosen first, so the copy takes the current one, .hidden at the top. While a
        // destination is being chosen, files are left out of the rows and their count is 0.
        QTest::newRow("copy one") << Keys::manage(1) << folders
                                  << "  Folders:3 Files:0  Copy: .hidden"
                                  << QStringList{"Copy here      ", "Create folder  ",
                                                 "Cancel copy ", "About "};
        QTest::newRow("move one") << Keys::manage(2) << folders
                                  << "  Folders:3 Files:0  Move: .hidden"
                                  << QStringList{"Move here      ", "Create folder  ",
                                                 "CancelMoving", "About "};
        // Entry 1 of the browse menu starts checking, then entry 2 of the check menu is Copy.
        // Nothing was checked in between, hence 0 entries, yet the mode still changes.
        QTest::newRow("copy checked")
            << Keys::menu(1) + Keys::menu(2) << folders << "  Folders:3 Files:0  Copy: 0 entries"
            << QStringList{"Copy here      ", "Create folder  ", "Cancel copy ", "About "};
        QTest::newRow("move checked")
            << Keys::menu(1) + Keys::menu(3) << folders << "  Folders:3 Files:0  Move: 0 entries"
            << QStringList{"Move here      ", "Create folder  ", "CancelMoving", "About "};
        // Entry 2 is now Cancel copy, because the first keys have switched the menu. The expected
        // values equal those of the browse row, so nothing of the copy may linger.
        QTest::newRow("cancelled back to browse")
            << Keys::manage(1) + Keys::menu(2) << all << "  Folders:3 Files:4"
            << QStringList{"Delete", "Check more  ",    "Manage",
                           "Fing  ", "Create folder  ", "About "};
    }
    void listsFoldersThenFilesByCharacterCode()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, rows);
        QFETCH(QString, counts);
        QFETCH(QStringList, menu);
        const FixtureTree tree = cardTree();
        window = openWindow();
        FilerScreen screen{window};
        QVERIFY(press(keys));
        QCOMPARE(screen.rows(), rows);
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1"));
        QCOMPARE(screen.counts(), counts);
        QCOMPARE(screen.menu(), menu);
    }

    void softKeysShowExitAndTheSystemTexts()
    {
        const FixtureTree tree = cardTree();
        window = openWindow();
        FilerScreen screen{window};
        QCOMPARE(screen.softKey()->text(ZSoftKey::Right), QStringLiteral("  Exit"));
        // Any text will do for the left key, so its wording can change without breaking this test.
        QVERIFY(!screen.softKey()->text(ZSoftKey::Left).isEmpty());
        QCOMPARE(window->windowTitle(), QStringLiteral("_File__manager_"));
    }

    void twoLevelsDownAndTwoLeftsRestoreBothRows()
    {
        const FixtureTree tree = cardTree();
        window = openWindow();
        FilerScreen screen{window};
        QVERIFY(screen.goTo("Alpha"));
        QVERIFY(press({Keys::Right}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1/Alpha"));
        QCOMPARE(screen.rows(), (QStringList{"first", "inner"}));
        QVERIFY(screen.goTo("inner"));
        QVERIFY(press({Keys::Right}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1/Alpha/inner"));
        QCOMPARE(screen.rows(), (QStringList{"deep", "a.txt", "b.txt"}));
        // Counts cover the open folder's own entries; x.txt inside deep is not among the two
        // files.
        QCOMPARE(screen.counts(), QStringLiteral("  Folders:1 Files:2"));

        QVERIFY(press({Keys::Left}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1/Alpha"));
        // The cursor returns to the folder just left. Both inner and Alpha are at row 1, so a
        // cursor reset to the top fails here, and two levels show that more than the last row is
        // remembered.
        QCOMPARE(screen.rows().at(screen.currentRow()), QStringLiteral("inner"));
        QVERIFY(press({Keys::Left}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1"));
        QCOMPARE(screen.rows().at(screen.currentRow()), QStringLiteral("Alpha"));
    }

    void rightOnAFileStays()
    {
        const FixtureTree tree = cardTree();
        window = openWindow();
        FilerScreen screen{window};
        QVERIFY(screen.goTo("zeta.txt"));
        QVERIFY(press({Keys::Right}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1"));
        QCOMPARE(screen.rows().size(), 7);
    }

    void leftStopsAtTheRoot()
    {
        const FixtureTree tree = cardTree();
        window = openWindow();
        FilerScreen screen{window};
        QVERIFY(press({Keys::Left}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc"));
        QCOMPARE(screen.rows(), (QStringList{"mmca1"}));
        QVERIFY(press({Keys::Left}));
        QCOMPARE(screen.path(), QStringLiteral("/"));
        QCOMPARE(screen.rows(), (QStringList{"mmc"}));
        QVERIFY(press({Keys::Left}));
        QCOMPARE(screen.path(), QStringLiteral("/"));
        QCOMPARE(screen.rows(), (QStringList{"mmc"}));
        // Back down from the root: one slash between the root and the name.
        QVERIFY(press({Keys::Right, Keys::Right}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1"));
    }

    void destinationModesWalkTheTreeAndKeepTheMode()
    {
        const FixtureTree tree = cardTree();
        window = openWindow();
        FilerScreen screen{window};
        // The file to copy has to be picked before the mode changes, since destination modes do
        // not list files.
        QVERIFY(screen.goTo("zeta.txt"));
        QVERIFY(press(Keys::manage(1)));
        QVERIFY(screen.goTo("Alpha"));
        QVERIFY(press({Keys::Right}));
        QCOMPARE(screen.rows(), (QStringList{"first", "inner"}));
        QCOMPARE(screen.menu().first(), QStringLiteral("Copy here      "));
        QVERIFY(press({Keys::Left, Keys::Left}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc"));
        QCOMPARE(screen.menu().first(), QStringLiteral("Copy here      "));
    }

    void checkListIgnoresLeftAndRight()
    {
        const FixtureTree tree = cardTree();
        window = openWindow();
        FilerScreen screen{window};
        QVERIFY(press(Keys::menu(1)));
        QVERIFY(screen.goTo("Alpha"));
        QVERIFY(press({Keys::Right, Keys::Left}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1"));
        QCOMPARE(screen.menu().first(), QStringLiteral("Cancel"));
        // Select checks a row; SelAll and Clean All check and uncheck every row.
        QVERIFY(press({Keys::Select}));
        QCOMPARE(screen.list()->getCheckedItems().size(), 1);
        // With one row already checked, SelAll must still end at all seven; if it toggled the
        // rows, the result would be six.
        QVERIFY(press(Keys::menu(4)));
        QCOMPARE(screen.list()->getCheckedItems().size(), 7);
        QVERIFY(press(Keys::menu(5)));
        QCOMPARE(screen.list()->getCheckedItems().size(), 0);
    }

    void anUnreadableFolderKeepsTheHeader()
    {
        const FixtureTree tree = cardTree();
        window = openWindow();
        FilerScreen screen{window};
        QVERIFY(screen.goTo("beta"));
        // Deleted on the host after the window has listed it, so the row is still there to enter
        // but the folder behind it is gone.
        QVERIFY(QDir(tree.file("/mmc/mmca1/beta")).removeRecursively());
        QVERIFY(press({Keys::Right}));
        QCOMPARE(screen.rows(), QStringList());
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1"));
        QCOMPARE(screen.counts(), QStringLiteral("  Folders:3 Files:4"));
        // Left leads to the parent of the folder still shown in the header.
        QVERIFY(press({Keys::Left}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc"));
    }

    void noCardLeavesTheHeaderEmpty()
    {
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/", {}}});
        window = openWindow();
        FilerScreen screen{window};
        QCOMPARE(screen.rows(), QStringList());
        // The start folder /mmc/mmca1 does not exist, so no listing succeeded that could fill the
        // header. Left still works from that start folder, which is why it arrives at /mmc.
        QCOMPARE(screen.path(), QString());
        QVERIFY(press({Keys::Left}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc"));
    }

    void selectOpensFilesOnly()
    {
        const FixtureTree tree = cardTree();
        LauncherWatch launcher;
        window = openWindow();
        FilerScreen screen{window};
        QVERIFY(screen.goTo("Alpha"));
        QVERIFY(press({Keys::Select}));
        QVERIFY(screen.goTo("Фото.png"));
        QVERIFY(press({Keys::Select}));
        // The single entry also shows that Select on Alpha opened nothing, and the unchanged path
        // below that it did not enter the folder.
        QCOMPARE(launcher.documentsNow(), QStringList{"/mmc/mmca1/Фото.png"});
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1"));
    }

    void aNameThatIsNotTextIsNotOpened()
    {
        // The folder must exist beforehand, as makeFile() creates no parents.
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/", {}}});
        // The bytes ff and fe never occur in valid UTF-8. The dot ends the hex escape; a letter
        // from a to f in its place would be read as part of it.
        QVERIFY(makeFile(tree, "/mmc/mmca1/bad\xff.txt"));
        QVERIFY(makeFile(tree, "/mmc/mmca1/bad\xfe.txt"));
        LauncherWatch launcher;
        PopupLog popups;
        window = openWindow();
        FilerScreen screen{window};
        // Each bad byte shows as the replacement character, so both rows read the same and the
        // text no longer tells which file is meant. Select must therefore report an error, which
        // the left soft key then closes.
        QCOMPARE(screen.rows(), (QStringList{"bad\uFFFD.txt", "bad\uFFFD.txt"}));
        QVERIFY(press({Keys::Select, Keys::SoftLeft}));
        QCOMPARE(popups.titles(), QStringList{"Error!"});
        QCOMPARE(launcher.documentsNow(), QStringList());
    }

    // Characters that reorder or hide their neighbours show as replacement characters, in the
    // row, the header and the question naming the entry; the entry acted on keeps its name.
    void namesShowEveryCharacterWhereItStands()
    {
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/report\u202EFDP.exe", "x"},
                                                    {"/mmc/mmca1/in\u2067side\u200B/", {}}});
        PopupLog popups;
        window = openWindow();
        FilerScreen screen{window};
        QCOMPARE(screen.rows(), (QStringList{"in\uFFFDside\uFFFD", "report\uFFFDFDP.exe"}));
        QVERIFY(press({Keys::Right}));
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1/in\uFFFDside\uFFFD"));
        QVERIFY(press({Keys::Left, Keys::Down}));
        QVERIFY(press(Keys::menu(0) + QList<int>{Keys::SoftLeft}));
        QCOMPARE(popups.texts().value(0),
                 QStringLiteral("            Delete/mmc/mmca1/report\uFFFDFDP.exe?"));
        QVERIFY(!QFileInfo::exists(tree.file("/mmc/mmca1/report\u202EFDP.exe")));
    }

    // A document the launcher opened showed its own window and took the keys; once it has
    // closed, no window of the file manager is active, and a pop-up still lies over the list.
    void aPopupAfterAClosedDocumentLiesOverTheList()
    {
        const FixtureTree tree = cardTree();
        window = openWindow();
        ZApplication::instance()->setMainWidget(window);
        {
            QWidget viewer;
            viewer.setGeometry(window->geometry());
            viewer.show();
            viewer.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&viewer, patienceMs()));
        }
        QTRY_VERIFY(!QApplication::activeWindow());
        QImage shown;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&shown] {
            auto *popup = qobject_cast<ZPopup *>(QApplication::activeModalWidget());
            if (!popup || !popup->isVisible())
                return;
            shown = popup->grab().toImage();
            popup->hide();
        });
        look.start(5);
        // Keys reach the window under the pointer although none is active.
        QMetaObject::invokeMethod(window, "about", Qt::QueuedConnection);
        QTRY_VERIFY(!shown.isNull());
        // The dimmed title bar and list, not one flat colour.
        QVERIFY(shown.pixel(300, 10) != shown.pixel(300, 60));
        ZApplication::instance()->setMainWidget(nullptr);
    }

    void linksOutOfTheHandsetAreNotEntered()
    {
        QTemporaryDir outside;
        QVERIFY(QFile(outside.path() + "/host-secret").open(QIODevice::WriteOnly));
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/inside/", {}}});
        QVERIFY(QFile::link(outside.path(), tree.file("/mmc/mmca1/out")));
        // A relative link, resolved from mmca1, so it stays inside the handset. Both links are
        // listed as rows; the difference shows when they are entered.
        QVERIFY(QFile::link("inside", tree.file("/mmc/mmca1/near")));
        PopupLog popups;
        window = openWindow();
        FilerScreen screen{window};
        QCOMPARE(screen.rows(), (QStringList{"inside", "near", "out"}));
        QVERIFY(screen.goTo("out"));
        QVERIFY(press({Keys::Right, Keys::SoftLeft}));
        QCOMPARE(popups.titles(), QStringList{"Error!"});
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1"));
        QVERIFY(screen.goTo("near"));
        QVERIFY(press({Keys::Right}));
        // The path keeps the name of the link, not that of its target inside.
        QCOMPARE(screen.path(), QStringLiteral("/mmc/mmca1/near"));
    }

    void exitAnsweredNoLeavesEverything()
    {
        const FixtureTree tree = cardTree();
        PopupLog popups;
        window = openWindow();
        FilerScreen screen{window};
        // Row 2 rather than the top one, so a cursor reset by the popups would be noticed.
        QVERIFY(screen.goTo("beta"));
        const int row = screen.currentRow();
        // The right soft key and the red key each open the question, and the right soft key after
        // each answers no, which makes two popups.
        QVERIFY(press({Keys::SoftRight, Keys::SoftRight, Keys::Red, Keys::SoftRight}));
        QCOMPARE(popups.titles(), (QStringList{"  Exit", "  Exit"}));
        QCOMPARE(popups.texts().first(), QStringLiteral("   You are sure?   "));
        QVERIFY(window->isVisible());
        QCOMPARE(screen.currentRow(), row);
    }

    void exitAnsweredYesEndsTheEventLoop()
    {
        const FixtureTree tree = cardTree();
        window = openWindow();
        QEventLoop loop;
        bool ended = false;
        // Queued rather than pressed at once, because the yes has to arrive while loop.exec() is
        // running; an exit requested before that has no effect on the loop.
        QTimer::singleShot(0, [&] { press({Keys::SoftRight, Keys::SoftLeft}); });
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        // Leaves with 1 when the yes does not end the loop, so a failure shows up as ended being
        // false instead of a test that hangs.
        QObject::connect(&safetyNet, &QTimer::timeout, &loop, [&] { loop.exit(1); });
        safetyNet.start(2 * patienceMs());
        ended = loop.exec() == 0;
        QVERIFY(ended);
    }

private:
    GUI *window = nullptr;
};

HANDSET_TEST_MAIN(ZApplication, TestFilerWindow)
#include "test_window.moc"
