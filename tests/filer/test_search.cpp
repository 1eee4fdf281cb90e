/*
 * Drives the file manager's search through key presses and checks which paths it lists, in what
 * order and how they are shown. A typical test builds a fixture tree, opens the window, then
 * passes withSearch the keys for the menu item, the pattern and the left soft key. The rows have
 * to be copied inside withSearch's callback, because the dialog is closed again before withSearch
 * returns. Comparisons come afterwards, on the copies. The window is shared through a member that
 * cleanup deletes after every run.
 */
#include "filerscreen.h"
#include "fixturetree.h"
#include "handsettest.h"

#include "application/zapplication.h"
#include "searchui.h"

#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace
{

// Passed to Keys::menu by each test to reach the search input, so a change in the menu needs an
// edit only here.
constexpr int FindItem = 3;

// The result rows of the open search dialog, and its soft keys.
QStringList results()
{
    // Without an active search dialog the marker row is returned, so a comparison fails with a
    // readable text instead of looking like an empty result.
    const auto *dialog = qobject_cast<searchUI *>(QApplication::activeWindow());
    QStringList rows;
    if (!dialog)
        return {"<no search dialog>"};
    const ZListBox *list = dialog->findChild<ZListBox *>();
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->getSubItemText(0);
    return rows;
}

// Null whenever another window is active, even if a search dialog still exists beneath it. The
// callers therefore read null as closed.
searchUI *openSearch()
{
    return qobject_cast<searchUI *>(QApplication::activeWindow());
}

// Presses keys that open the search dialog; while it is open, does inside, then closes it with
// the right soft key. False when the dialog never came or did not close.
bool withSearch(const QList<int> &keys, const std::function<void()> &inside)
{
    // Declared before the timer, whose handler captures it by reference, so it outlives the timer.
    bool opened = false;
    QTimer poll;
    // The dialog is handled from the event loop, so this works whether it appears while press is
    // still sending keys or only afterwards.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (opened || !openSearch())
            return;
        // Set and stopped before inside runs: inside may press keys and process events, and
        // another timeout must not enter it a second time.
        opened = true;
        poll.stop();
        inside();
        // inside may already have closed the dialog; the right soft key would then reach whichever
        // window is active instead.
        if (openSearch())
            press({Keys::SoftRight});
    });
    // Has to run before the keys are pressed, or a dialog that holds up press would never be
    // noticed.
    poll.start(10);
    // Waiting for both conditions matters: before the dialog appears openSearch is also null,
    // which alone would pass for closed.
    return press(keys) && QTest::qWaitFor([&] { return opened && !openSearch(); }, patienceMs());
}

} // namespace

class TestFilerSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // Runs after each test function and each data row, also when a check returned early. If
        // that happened before openWindow, the pointer is null and the delete does nothing.
        delete window;
        window = nullptr;
    }

    void findsNamesIgnoringCaseDepthFirst_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("found");
        // A folder's contents come before the folder itself, hence the inner file first. Siblings
        // follow folded names: "report" is a prefix of "report.txt", so the folder Report precedes
        // the file.
        QTest::newRow("upper case finds both")
            << "REPORT"
            << QStringList{"/mmc/mmca1/Report/inner report.txt", "/mmc/mmca1/Report",
                           "/mmc/mmca1/report.txt"};
        QTest::newRow("substring, not a wildcard") << "*" << QStringList{};
        QTest::newRow("deep first") << "e" << QStringList{"/mmc/mmca1/deep/deeper/one",
                                                          "/mmc/mmca1/deep/deeper",
                                                          "/mmc/mmca1/deep",
                                                          "/mmc/mmca1/Report/inner report.txt",
                                                          "/mmc/mmca1/Report",
                                                          "/mmc/mmca1/report.txt"};
        QTest::newRow("blanks are stripped to nothing, which finds all")
            << "   " << QStringList{"/mmc/mmca1/deep/deeper/one",
                                    "/mmc/mmca1/deep/deeper",
                                    "/mmc/mmca1/deep",
                                    "/mmc/mmca1/Report/inner report.txt",
                                    "/mmc/mmca1/Report",
                                    "/mmc/mmca1/report.txt"};
    }
    void findsNamesIgnoringCaseDepthFirst()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, found);
        const FixtureTree tree({{"/mmc/mmca1/Report/inner report.txt", "r"},
                                {"/mmc/mmca1/report.txt", "r"},
                                {"/mmc/mmca1/deep/deeper/one", "1"}});
        window = openWindow();
        QStringList seen;
        QVERIFY(withSearch(Keys::menu(FindItem) + Keys::typed(pattern) + QList<int>{Keys::SoftLeft},
                           [&] { seen = results(); }));
        QCOMPARE(seen, found);
        // Once the dialog is gone, the file window must become active again, at once or within the
        // wait.
        QVERIFY(window->isActiveWindow() || QTest::qWaitForWindowActive(window, patienceMs()));
    }

    // Beyond ASCII names sort by their folded text unit by unit (a character past U+FFFF
    // before U+FF41), alike names by their bytes; names that start alike for longer than the
    // sort's quick look still sort whole; a name that is not UTF-8 sorts as its replacement.
    void sortsByFoldedTextBeyondAscii()
    {
        const QStringList sorted{"a long shared head 1",
                                 "a long shared head 10",
                                 "A LONG SHARED HEAD 2",
                                 "Abc",
                                 "abc",
                                 "abd",
                                 "z",
                                 "\u00c4",
                                 "\u00e4",
                                 "\u00e9",
                                 "\u03a9",
                                 "\u03c9",
                                 "\U0001f600",
                                 "\uff21"};
        FixtureTree::Entries entries;
        // Created in reverse, so that a listing in creation order cannot pass for a sorted one.
        for (auto name = sorted.crbegin(); name != sorted.crend(); ++name)
            entries.append({"/mmc/mmca1/" + *name, "x"});
        const FixtureTree tree(entries);
        // The lone byte 0xff is not valid UTF-8 and no QString encodes to it, so the file is made
        // with open on raw bytes.
        const QByteArray notUtf8 = QFile::encodeName(tree.file("/mmc/mmca1/")) + "\xff";
        const int fd = ::open(notUtf8.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        window = openWindow();
        QStringList seen;
        QVERIFY(withSearch(Keys::menu(FindItem) + Keys::typed(" ") + QList<int>{Keys::SoftLeft},
                           [&] { seen = results(); }));
        QStringList expected;
        for (const QString &name : sorted)
            expected << "/mmc/mmca1/" + name;
        // The replacement character is U+FFFD, above U+FF41, the folded form of the last sorted
        // name, so this row comes last.
        expected << "/mmc/mmca1/" + QString(QChar::ReplacementCharacter);
        QCOMPARE(seen, expected);
    }

    void findsBeyondAsciiIgnoringCase_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("found");
        // Both names fold to the same first letter. The third file starts with a different
        // accented letter and must stay out.
        QTest::newRow("small letter finds the capital")
            << "\u00e4" << QStringList{"/mmc/mmca1/\u00c4rger", "/mmc/mmca1/\u00e4rger 2"};
        QTest::newRow("capitals find small letters")
            << "\u00c4RGER 2" << QStringList{"/mmc/mmca1/\u00e4rger 2"};
        // Would find all three files if accents were dropped before comparing.
        QTest::newRow("a letter is not its accented one") << "arg" << QStringList{};
    }
    void findsBeyondAsciiIgnoringCase()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, found);
        const FixtureTree tree({{"/mmc/mmca1/\u00c4rger", "1"},
                                {"/mmc/mmca1/\u00e4rger 2", "2"},
                                {"/mmc/mmca1/\u00e0rg", "3"}});
        window = openWindow();
        QStringList seen;
        QVERIFY(withSearch(Keys::menu(FindItem) + Keys::typed(pattern) + QList<int>{Keys::SoftLeft},
                           [&] { seen = results(); }));
        QCOMPARE(seen, found);
    }

    void fromTheRootPathsStartWithTwoSlashes()
    {
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/needle.txt", "n"}});
        window = openWindow();
        // Two steps up, from /mmc/mmca1 to /mmc and then to the root; the path is checked before
        // searching.
        QVERIFY(press({Keys::Left, Keys::Left}));
        QCOMPARE(FilerScreen{window}.path(), QStringLiteral("/"));
        QStringList seen;
        QVERIFY(
            withSearch(Keys::menu(FindItem) + Keys::typed("needle") + QList<int>{Keys::SoftLeft},
                       [&] { seen = results(); }));
        QCOMPARE(seen, QStringList{"//mmc/mmca1/needle.txt"});
    }

    void aLinkBackToAnAncestorEndsTheWalk()
    {
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/loop/a.txt", "a"}});
        // The target is relative to the folder loop, so up leads to mmca1. Following it would add
        // /mmc/mmca1/loop/up/loop/a.txt and so on.
        QVERIFY(QFile::link("..", tree.file("/mmc/mmca1/loop/up")));
        window = openWindow();
        QStringList seen;
        QVERIFY(withSearch(Keys::menu(FindItem) + Keys::typed("a") + QList<int>{Keys::SoftLeft},
                           [&] { seen = results(); }));
        // Also shows that the name is matched, not the path: loop is not listed although
        // /mmc/mmca1 contains an "a".
        QCOMPARE(seen, QStringList{"/mmc/mmca1/loop/a.txt"});
    }

    void linksOutOfTheHandsetAreNotWalked()
    {
        QTemporaryDir outside;
        QVERIFY(QFile(outside.path() + "/secret").open(QIODevice::WriteOnly));
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/x/", {}}});
        // The link's own name does not match the pattern, so a row could only come from walking
        // through it.
        QVERIFY(QFile::link(outside.path(), tree.file("/mmc/mmca1/out")));
        window = openWindow();
        QStringList seen;
        QVERIFY(
            withSearch(Keys::menu(FindItem) + Keys::typed("secret") + QList<int>{Keys::SoftLeft},
                       [&] { seen = results(); }));
        QCOMPARE(seen, QStringList());
    }

    void selectingAResultOpensFilesAndStays()
    {
        const FixtureTree tree({{"/mmc/mmca1/pics/pic.png", "p"}, {"/mmc/mmca1/pic/", {}}});
        LauncherWatch launcher;
        window = openWindow();
        QStringList seen, opened;
        bool stayed = false;
        QVERIFY(
            withSearch(Keys::menu(FindItem) + Keys::typed("pic") + QList<int>{Keys::SoftLeft}, [&] {
                // Results are read before any key moves the selection. The folder pic sorts before
                // pics, so row one is the folder and row two the file.
                seen = results();
                // The folder row first: nothing; then the file.
                press({Keys::Select, Keys::Down, Keys::Select});
                opened = launcher.documents(1);
                // Taken here because withSearch closes the dialog right after this callback.
                stayed = openSearch() != nullptr;
            }));
        QCOMPARE(seen,
                 (QStringList{"/mmc/mmca1/pic", "/mmc/mmca1/pics/pic.png", "/mmc/mmca1/pics"}));
        QCOMPARE(opened, QStringList{"/mmc/mmca1/pics/pic.png"});
        QVERIFY(stayed);
        // Checked again after closing: exactly one document, so neither the folder row nor the
        // closing opened another.
        QCOMPARE(launcher.documentsNow(), QStringList{"/mmc/mmca1/pics/pic.png"});
    }

    // Results too long for the screen keep their end, so deep results that start alike show
    // their own names; short ones show whole.
    void longResultsShowTheirEnd()
    {
        const QString deep = "/mmc/mmca1/a folder with a long name/and another long one below/";
        const FixtureTree tree({{deep + "first result.txt", "1"},
                                {deep + "second result.txt", "2"},
                                {"/mmc/mmca1/result", "3"}});
        window = openWindow();
        QStringList shown;
        QVERIFY(withSearch(
            Keys::menu(FindItem) + Keys::typed("result") + QList<int>{Keys::SoftLeft}, [&] {
                // withSearch has just found the dialog active, so the pointer is not null here.
                // shownText gives the shortened text, unlike the full text that results reads.
                const ZListBox *list = openSearch()->findChild<ZListBox *>();
                for (int i = 0; i < list->count(); ++i)
                    shown << list->shownText(i, 0);
            }));
        // Stops the test on a wrong count, which keeps the at calls below in range.
        QCOMPARE(shown.size(), 3);
        // U+2026 is the ellipsis; it stands at the front, where the shared folders were cut.
        QVERIFY2(shown.at(0).startsWith(QChar(0x2026)) && shown.at(0).endsWith("/first result.txt"),
                 qPrintable(shown.at(0)));
        QVERIFY2(shown.at(1).startsWith(QChar(0x2026)) &&
                     shown.at(1).endsWith("/second result.txt"),
                 qPrintable(shown.at(1)));
        QCOMPARE(shown.at(2), QStringLiteral("/mmc/mmca1/result"));
    }

    void cancellingTheInputSearchesNothing()
    {
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/a/", {}}});
        PopupLog popups;
        window = openWindow();
        // withSearch is not used, since no dialog is expected and it would wait until its time ran
        // out.
        QVERIFY(press(Keys::menu(FindItem) + QList<int>{Keys::SoftRight}));
        // A single title means that the input was the only popup. Titles and texts are compared
        // exactly, trailing blanks included.
        QCOMPARE(popups.titles(), QStringList{"Fing  "});
        QCOMPARE(popups.texts(),
                 QStringList{"   directory:/mmc/mmca1\nA lot of files                "});
        QVERIFY(!qobject_cast<searchUI *>(QApplication::activeWindow()));
    }

private:
    // Set by each test through openWindow and deleted in cleanup; a test that opened two would
    // leak the first.
    GUI *window = nullptr;
};

HANDSET_TEST_MAIN(ZApplication, TestFilerSearch)
#include "test_search.moc"
