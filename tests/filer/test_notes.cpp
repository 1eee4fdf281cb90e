/*
 * Checks the text of the file manager's Info and About notes. Each test lays out a small card
 * tree, opens the window and lets noteAfter press the keys and hand back the note's title and
 * text. Lines of the note are then compared one at a time, as they differ in how exactly they can
 * be foretold.
 */
#include "filerscreen.h"
#include "fixturetree.h"
#include "handsettest.h"

#include "application/zapplication.h"

#include <ctime>
#include <sys/time.h>
#include <unistd.h>

namespace
{

// Positions from zero: Info within the "Manage" sub-menu, About within the options menu itself.
constexpr int InfoItem = 3;
constexpr int AboutItem = 5;

// The note that keys open in the window, by its title and text.
PopupLog::Shown noteAfter(const QList<int> &keys)
{
    // The log must exist before the keys are pressed. It copies title and text as the pop-up
    // shows, so they outlast the closing SoftLeft. A failed press or no pop-up gives empty
    // strings.
    PopupLog popups;
    if (!press(keys + QList<int>{Keys::SoftLeft}) || popups.shown.isEmpty())
        return {};
    return popups.shown.last();
}

// Sets a file's change time to a local time.
bool setChanged(const QString &file, int year, int month, int day, int hour, int minute, int second)
{
    struct tm parts = {};
    // struct tm counts years from 1900 and months from 0, so March 2009 becomes 109 and 2. An
    // tm_isdst of -1 lets mktime work out daylight saving for that date.
    parts.tm_year = year - 1900, parts.tm_mon = month - 1, parts.tm_mday = day;
    parts.tm_hour = hour, parts.tm_min = minute, parts.tm_sec = second, parts.tm_isdst = -1;
    const time_t t = ::mktime(&parts);
    const struct timeval times[2] = {{t, 0}, {t, 0}};
    return ::utimes(QFile::encodeName(file).constData(), times) == 0;
}

} // namespace

class TestFilerNotes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every data row, even when a failed check has left the test early, so no window
    // carries over into the next.
    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    void sizeLine_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("line");
        QTest::newRow("1023 bytes") << qint64(1023) << "  Size:  0 KB.";
        // Sizes are rounded down: 2000000 / 1024 is 1953.1 and shows as 1953.
        QTest::newRow("2,000,000 bytes") << qint64(2000000) << "  Size:  1953 KB.";
        QTest::newRow("10240 KB") << qint64(10485760) << "  Size:  10240 KB.";
        // Kilobytes are shown up to and including 10240; one more switches to whole megabytes,
        // 10241 / 1024 giving 10.
        QTest::newRow("10241 KB") << qint64(10486784) << "  Size:  10 MB.";
        QTest::newRow("20 MB and a bit") << qint64(20 * 1048576 + 5) << "  Size:  20 MB.";
    }
    void sizeLine()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, line);
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/file", {}}});
        // resize sets the length without writing the contents, so large sizes cost little.
        QVERIFY(QFile::resize(tree.file("/mmc/mmca1/file"), bytes));
        window = openWindow();
        const PopupLog::Shown note = noteAfter(Keys::manage(InfoItem));
        QCOMPARE(note.title, QStringLiteral("Info  "));
        QCOMPARE(note.text.section('\n', 0, 0), line);
    }

    void aFolderShowsKilobytesEvenAfterALargeFile()
    {
        const FixtureTree tree(
            FixtureTree::Entries{{"/mmc/mmca1/dir/", {}}, {"/mmc/mmca1/large", {}}});
        QVERIFY(QFile::resize(tree.file("/mmc/mmca1/large"), 30 * 1048576));
        window = openWindow();
        FilerScreen screen{window};
        QVERIFY(screen.goTo("large"));
        QCOMPARE(noteAfter(Keys::manage(InfoItem)).text.section('\n', 0, 0),
                 QStringLiteral("  Size:  30 MB."));
        // The order matters: the folder comes second, so a size or unit left over from the large
        // file would show here.
        QVERIFY(screen.goTo("dir"));
        QCOMPARE(noteAfter(Keys::manage(InfoItem)).text.section('\n', 0, 0),
                 QStringLiteral("  Size:  0 KB."));
    }

    void timesHaveNoLeadingZeros()
    {
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/file", "x"}});
        QVERIFY(setChanged(tree.file("/mmc/mmca1/file"), 2009, 3, 7, 9, 5, 3));
        window = openWindow();
        const QString text = noteAfter(Keys::manage(InfoItem)).text;
        QCOMPARE(text.section('\n', 2, 2), QStringLiteral("     Changes:  2009:3:7  9:5:3"));
        // Only the form is checked here: no part has a leading zero, and just the time's parts may
        // be a lone 0.
        QVERIFY2(QRegularExpression("^      Create:  [1-9]\\d*:[1-9]\\d*:[1-9]\\d*  "
                                    "(0|[1-9]\\d*):(0|[1-9]\\d*):(0|[1-9]\\d*)$")
                     .match(text.section('\n', 1, 1))
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY(text.endsWith('\n'));
    }

    void aboutNamesTheProgram()
    {
        const FixtureTree tree(FixtureTree::Entries{{"/mmc/mmca1/", {}}});
        window = openWindow();
        const PopupLog::Shown note = noteAfter(Keys::menu(AboutItem));
        QCOMPARE(note.title, QStringLiteral("About "));
        QVERIFY(note.text.startsWith("      File meneger      \n"));
        // Dropping the program's name leaves six lines. The last is not empty, so the text does
        // not end in a line break.
        const QStringList credits = note.text.split('\n').mid(1);
        QCOMPARE(credits.size(), 6);
        for (int i = 0; i < 5; ++i)
            QVERIFY2(credits.at(i).startsWith(' '), qPrintable(credits.at(i)));
        QVERIFY(!credits.last().isEmpty());
    }

private:
    GUI *window = nullptr;
};

HANDSET_TEST_MAIN(ZApplication, TestFilerNotes)
#include "test_notes.moc"
