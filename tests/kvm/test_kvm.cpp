/*
 * Starts the kvm program as a child process and judges it from outside: by the line it leaves in
 * its log, by its window title and by how it ends. The tests write index files into a fixture tree
 * before the start, then launch the binary found under HANDSET_APPS_DIR. Window checks go through
 * xdotool, so they need an X display, and the process must still be running when its window is
 * looked up by process id.
 */
#include "fixturetree.h"
#include "handsettest.h"

#include <QProcess>

namespace
{
const char phoneIndex[] = "/mmc/movinand1/.system/java/JAMInfo/index";
const char cardRegistry[] = "/mmc/mmca1/.system/java/CardRegistry";
// The digits after java_ are the ones cardRegistryLines() writes as CardId; change both together
// or the card's index and its registry no longer agree.
const char cardIndex[] = "/mmc/mmca1/.system/java_310150123456789/JAMInfo/index";
const char kvmLog[] = "/var/log/kvm.log";

// Puts eleven filler lines first, so CardId stands on the twelfth line.
QByteArray cardRegistryLines()
{
    QByteArray lines;
    for (int line = 1; line <= 11; ++line)
        lines += "Line" + QByteArray::number(line) + " = x\n";
    return lines + "CardId=310150123456789\n";
}

// Runs xdotool to its end; true when it succeeded, with its output in out.
bool xdotool(const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // A tool that can't be started also ends up here, since the wait then fails. The exit status
    // is tested before the code because a crashed process has no meaningful exit code.
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return false;
    if (out)
        *out = tool.readAllStandardOutput().trimmed();
    return true;
}

// The first visible window of a process, once it is shown.
QByteArray windowOf(const QProcess &process)
{
    // With --sync the search blocks until a match appears, so the time limit in xdotool() is what
    // ends it when no window comes. The result is then empty.
    QByteArray windows;
    if (!xdotool(
            {"search", "--sync", "--onlyvisible", "--pid", QString::number(process.processId())},
            &windows))
        return {};
    return windows.split('\n').first();
}
} // namespace

// The Java VM stand-in, run as the services run it: a child process in the handset tree.
class TestKvm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsAndRecordsTheMidletItRuns_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a MIDlet in phone memory") << QStringList{"-launch", "00042"} << "Game";
        QTest::newRow("a MIDlet on the card")
            << QStringList{"-launch", "00077"} << "Карточная игра";
        // The wanted entry is the last in its index and has no newline after it, behind entries
        // with similar digits.
        QTest::newRow("00012 beside 00123 and 00120") << QStringList{"-launch", "00012"} << "Chess";
        QTest::newRow("a number no index lists") << QStringList{"-launch", "00099"} << QString();
        QTest::newRow("no number") << QStringList{"-launch"} << QString();
        QTest::newRow("hostile arguments")
            << QStringList{"-launch", "00042\x1b[2J", "a\tb\u2028c"} << QString();
    }
    void showsAndRecordsTheMidletItRuns()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        // The expected name is the second field. In the Chess and card entries the last field
        // differs ("C", "Card"), so reading the wrong field fails there.
        FixtureTree tree({{phoneIndex, "00123||Go||A||1||/mmc/movinand1/.system/java/1||Go\n"
                                       "00042||Game||Acme||1.0||/mmc/movinand1/.system/java/42||"
                                       "Game\n"
                                       "00120||Draughts||A||1||/mmc/movinand1/.system/java/2||D\n"
                                       "00012||Chess||A||1||/mmc/movinand1/.system/java/12||C"},
                          {cardRegistry, cardRegistryLines()},
                          {cardIndex, "00077||Карточная игра||B||2||/mmc/mmca1/.system/"
                                      "java_310150123456789/77||Card"}});
        const QString folder = QStringLiteral("/mmc/movinand1/.system/java");
        QProcess kvm;
        kvm.setWorkingDirectory(tree.file(folder));
        kvm.start(qEnvironmentVariable("HANDSET_APPS_DIR") + QStringLiteral("/kvm/kvm"), arguments);
        QVERIFY(kvm.waitForStarted());
        // The closing newline marks a whole line; reading earlier could catch half of it.
        QTRY_VERIFY_WITH_TIMEOUT(tree.read(kvmLog).endsWith('\n'), 20000);

        const QByteArray line = tree.read(kvmLog);
        QCOMPARE(line.count('\n'), 1);
        QStringList expected{folder, shown};
        for (QString argument : arguments) {
            for (QChar &c : argument) {
                if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line)
                    c = QLatin1Char(' ');
            }
            expected << argument;
        }
        // The split keeps empty parts, so an unknown MIDlet still has its empty name field.
        QCOMPARE(QString::fromUtf8(line.chopped(1)).split(QLatin1Char('\t')), expected);
        // The window shows the name too.
        const QByteArray window = windowOf(kvm);
        QVERIFY(!window.isEmpty());
        QByteArray title;
        QVERIFY(xdotool({"getwindowname", window}, &title));
        QCOMPARE(QString::fromUtf8(title), shown.isEmpty() ? QStringLiteral("Java") : shown);
        // No key is sent in this test, so the process is killed, then waited for before its
        // QProcess goes out of scope.
        kvm.kill();
        kvm.waitForFinished();
    }

    // Ends on the red key and on either soft key, pressed as a user presses them.
    void endsOnAKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("red key") << "F2";
        QTest::newRow("left soft key") << "F4";
        QTest::newRow("right soft key") << "F5";
    }
    void endsOnAKey()
    {
        QFETCH(QString, key);
        FixtureTree tree;
        tree.write(phoneIndex, "00042||Game||Acme||1.0||/x||Game\n");
        QProcess kvm;
        kvm.start(qEnvironmentVariable("HANDSET_APPS_DIR") + QStringLiteral("/kvm/kvm"),
                  {"-launch", "00042"});
        QVERIFY(kvm.waitForStarted());
        const QByteArray window = windowOf(kvm);
        QVERIFY(!window.isEmpty());
        // The key press below names no window and goes to whichever has the focus, hence the wait
        // for the focus to arrive.
        QVERIFY(xdotool({"windowfocus", "--sync", window}));
        QVERIFY(xdotool({"key", key}));
        QVERIFY(kvm.waitForFinished(20000));
        // A crash would also end the wait above, so a normal exit is asked for separately.
        QCOMPARE(kvm.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kvm.exitCode(), 0);
    }
};

// A core application is enough, as the windows belong to the child process.
HANDSET_TEST_MAIN(QCoreApplication, TestKvm)
#include "test_kvm.moc"
