/*
 * Runs the task manager as real child processes and judges them from outside, by the trace lines
 * they print, how they exit and whether the resident's channel is registered. A wrapper starts a
 * child and piles up its output, while the tests drive it with channel messages and simulated
 * keys. Delivery is asynchronous, so a test waits for a trace line showing that a message was
 * handled before it checks that no window came of it. Each data row gets its own fixture tree, and
 * cleanup holds back the next row until the resident's channel is gone.
 */
#include "fixturetree.h"
#include "handsettest.h"
#include "platform/channels.h"
#include "platform/handsetkeys.h"

#include <QDataStream>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// The task manager run as a child of the test, its output gathered as it comes.
class Kestrel
{
public:
    // Returns once the process runs, which is earlier than its channel or window exists; callers
    // still have to wait for those. A child that cannot start aborts the whole test program, as no
    // later check would mean anything.
    explicit Kestrel(const QStringList &arguments)
    {
        process.start(QStringLiteral(HANDSET_BINARY_DIR "/apps/kestrel/kestrel"), arguments);
        if (!process.waitForStarted())
            qFatal("the task manager did not start");
    }
    // Waiting after the kill reaps the child before QProcess is destroyed, which would otherwise
    // complain of a running process. For a child that has already ended both calls do nothing.
    ~Kestrel()
    {
        process.kill();
        process.waitForFinished();
    }
    // Reading drains the buffer of QProcess, so each piece is appended to what came before and
    // every call returns the output since the start. New output arrives only while events are
    // processed or a waitFor call runs, so polling needs QTRY_ or qWaitFor.
    QByteArray out()
    {
        output += process.readAllStandardOutput();
        return output;
    }
    QByteArray err()
    {
        errors += process.readAllStandardError();
        return errors;
    }
    // The newline is part of the pattern, so a line that has arrived only in part is not counted
    // yet.
    int windowsBuilt() { return int(out().count("CreateWindow: end\n")); }
    // The lines written so far to standard output and error together.
    qsizetype linesWritten() { return out().count('\n') + err().count('\n'); }
    // The channel is named after the process id, so one instance can be addressed among several,
    // resident or not. The child must still be running, as QProcess gives 0 for the id afterwards.
    bool sendToIt(const char *message)
    {
        return QCopChannel::send(Channel::application(process.processId()), message);
    }
    bool finished() { return process.state() == QProcess::NotRunning; }

    QProcess process;

private:
    QByteArray output;
    QByteArray errors;
};

// Tells that some process has registered the channel, not which one; false means that the time ran
// out.
bool residentRuns()
{
    return QTest::qWaitFor([] { return QCopChannel::isRegistered(Channel::taskManager); },
                           patienceMs());
}

// QDataStream writes each text as a 32-bit byte count followed by UTF-16, so "4159" takes 4 + 8
// bytes.
QByteArray blockOf(const QString &a, const QString &b)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << a << b;
    return data;
}

// Two numbers of 8 bytes each, 16 in all, high byte first.
QByteArray blockOf(qint64 a, qint64 b)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << a << b;
    return data;
}
} // namespace

class TestEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureTree> tree;

private Q_SLOTS:
    void init() { tree = std::make_unique<FixtureTree>(); }
    // The children are locals of the test function and are dead by now, but their registration may
    // outlast them briefly. Without the wait, residentRuns() in the next row could be satisfied by
    // the old one.
    void cleanup()
    {
        tree.reset();
        QTRY_VERIFY(!QCopChannel::isRegistered(Channel::taskManager));
    }

    void oneShotRunEndsWithItsWindow_data()
    {
        // The rows show that "-daemon" counts only as the first argument and only in lower case;
        // all three must open a window and end with it.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no argument") << QStringList{};
        QTest::newRow("-daemon second") << QStringList{"-x", "-daemon"};
        QTest::newRow("case counts") << QStringList{"-Daemon"};
    }
    void oneShotRunEndsWithItsWindow()
    {
        QFETCH(QStringList, arguments);
        Kestrel kestrel(arguments);
        QTRY_COMPARE(kestrel.windowsBuilt(), 1);
        QVERIFY(!QCopChannel::isRegistered(Channel::taskManager));
        // A second one-shot instance opens beside it.
        Kestrel second(arguments);
        QTRY_COMPARE(second.windowsBuilt(), 1);
        // The message goes to the first instance alone; that the second still runs at the end
        // shows that quitting one leaves the other be.
        QVERIFY(kestrel.sendToIt(Message::quickQuit));
        QVERIFY(kestrel.process.waitForFinished(20000));
        QCOMPARE(kestrel.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kestrel.process.exitCode(), 0);
        QCOMPARE(second.process.state(), QProcess::Running);
    }

    void residentInstancePopsUpOnRequest()
    {
        Kestrel resident({"-daemon"});
        QVERIFY(residentRuns());
        QTRY_VERIFY(resident.err().contains("isDaemon"));
        QCOMPARE(resident.windowsBuilt(), 0);
        // Its rehearsal of a first frame traces nothing, as no window exists.
        QVERIFY2(!resident.out().contains("setMemInfo"), resident.out().constData());

        // A release of the side key and a press of the green one are traced but open nothing.
        // Waiting for each trace first makes the window count below meaningful, since the key has
        // been handled by then.
        QVERIFY(Channel::sendKey({HandsetKey::Side, Message::KeyReleased}));
        QTRY_VERIFY(resident.out().contains("Key 4159, type 0\n"));
        QVERIFY(Channel::sendKey({HandsetKey::Green, Message::KeyPressed}));
        QTRY_VERIFY(resident.out().contains("Key 4144, type 1\n"));
        QCOMPARE(resident.windowsBuilt(), 0);

        QVERIFY(Channel::sendKey({HandsetKey::Side, Message::KeyPressed}));
        // The window has to be complete before the next requests go out, so that they meet an
        // existing one.
        QTRY_COMPARE(resident.windowsBuilt(), 1);
        // While the window exists every request shows that same window.
        QVERIFY(Channel::sendShow());
        QVERIFY(Channel::sendNewShow());
        QVERIFY(Channel::sendKey({HandsetKey::Side, Message::KeyPressed}));
        // This press is the last of four requests, so its trace, the second of its kind, marks the
        // point at which the window count is checked.
        QTRY_VERIFY(resident.out().count("Key 4159, type 1\n") == 2);
        QCOMPARE(resident.windowsBuilt(), 1);

        // Quit deletes the window; the next request builds a fresh one.
        // A request that arrives before the loop has ended shows the old window once more.
        QVERIFY(resident.sendToIt(Message::quickQuit));
        QVERIFY(QTest::qWaitFor(
            [&resident] {
                // Asks again every 200 ms until a second window is traced, because a request that
                // meets the old window is used up without building one.
                Channel::sendNewShow();
                return QTest::qWaitFor([&resident] { return resident.windowsBuilt() == 2; }, 200);
            },
            patienceMs()));
        QTRY_COMPARE(resident.out().count("CreateWindow: interface\n"), 2);
        // Quitting ended the window only; the resident process lives on.
        QCOMPARE(resident.process.state(), QProcess::Running);
    }

    void startWhileResidentOnlyForwards_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("one-shot") << QStringList{};
        QTest::newRow("resident") << QStringList{"-daemon"};
    }
    void startWhileResidentOnlyForwards()
    {
        QFETCH(QStringList, arguments);
        Kestrel resident({"-daemon"});
        QVERIFY(residentRuns());
        Kestrel second(arguments);
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitCode(), 0);
        // Empty output shows that the second start built no window itself; the one counted next
        // belongs to the resident.
        QCOMPARE(second.out(), QByteArray());
        QTRY_COMPARE(resident.windowsBuilt(), 1);
    }

    // Resident starts at the same instant: exactly one stays and serves, each other hands
    // "show()" over to it and ends with 0, so one window opens, and the side key shows it again.
    void simultaneousResidentStartsLeaveOne()
    {
        const int starts = 6;
        // QProcess can be neither copied nor moved, so the growing vector holds pointers.
        std::vector<std::unique_ptr<Kestrel>> kestrels;
        for (int i = 0; i < starts; ++i)
            kestrels.push_back(std::make_unique<Kestrel>(QStringList{"-daemon"}));
        const auto finished = [&kestrels] {
            return int(std::count_if(kestrels.begin(), kestrels.end(),
                                     [](const auto &k) { return k->finished(); }));
        };
        QTRY_COMPARE(finished(), starts - 1);
        QVERIFY(residentRuns());
        for (const auto &k : kestrels) {
            if (!k->finished())
                continue;
            QCOMPARE(k->process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(k->process.exitCode(), 0);
            QCOMPARE(k->out(), QByteArray());
        }
        // Five of the six have finished, so the search finds the one left; the first star yields
        // the pointer, the second the object.
        Kestrel &resident = **std::find_if(kestrels.begin(), kestrels.end(),
                                           [](const auto &k) { return !k->finished(); });
        QTRY_COMPARE(resident.windowsBuilt(), 1);
        QVERIFY(Channel::sendKey({HandsetKey::Side, Message::KeyPressed}));
        QTRY_VERIFY(resident.out().contains("Key 4159, type 1\n"));
        QCOMPARE(resident.windowsBuilt(), 1);
        QCOMPARE(finished(), starts - 1);
    }

    // A resident instance killed outright leaves nothing behind: the next "-daemon" start
    // becomes the resident instance itself, and "show()" reaches it.
    void residentKilledAndStartedAgainServes_data()
    {
        QTest::addColumn<bool>("windowOpen");
        QTest::newRow("killed while idle") << false;
        QTest::newRow("killed with its window open") << true;
    }
    void residentKilledAndStartedAgainServes()
    {
        QFETCH(bool, windowOpen);
        {
            Kestrel killed({"-daemon"});
            QVERIFY(residentRuns());
            if (windowOpen) {
                QVERIFY(Channel::sendShow());
                QTRY_COMPARE(killed.windowsBuilt(), 1);
            }
            // The kill gives the process no chance to clean up after itself, and QProcess reports
            // it as a crash.
            killed.process.kill();
            QVERIFY(killed.process.waitForFinished());
            QCOMPARE(killed.process.exitStatus(), QProcess::CrashExit);
        }
        Kestrel again({"-daemon"});
        // Waits for either outcome, so that an instance which wrongly hands over to the dead one
        // fails at the next line instead of after the full wait.
        QTRY_VERIFY(again.err().contains("isDaemon") || again.finished());
        QCOMPARE(again.process.state(), QProcess::Running);
        QVERIFY(residentRuns());
        QVERIFY(Channel::sendShow());
        QTRY_COMPARE(again.windowsBuilt(), 1);
    }

    // Blocks that are not what their message carries are ignored, with at most one line of
    // output each, and the resident instance goes on serving.
    void malformedMessagesAreIgnored_data()
    {
        QTest::addColumn<QCString>("channel");
        QTest::addColumn<QCString>("message");
        QTest::addColumn<QByteArray>("data");
        const QCString keys = Channel::hardKeys, own = Channel::taskManager;
        // A well-formed block, from which the rows below make those with a surplus.
        const QByteArray sideKey = Message::writeKey({HandsetKey::Side, Message::KeyPressed});
        QTest::newRow("key without data") << keys << QCString(Message::key) << QByteArray();
        QTest::newRow("key with one number")
            << keys << QCString(Message::key) << Message::writeInt(HandsetKey::Side);
        QTest::newRow("key with a byte too many")
            << keys << QCString(Message::key) << sideKey + '\x01';
        QTest::newRow("key in a megabyte")
            << keys << QCString(Message::key) << sideKey + QByteArray(1 << 20, '\xff');
        QTest::newRow("key as texts")
            << keys << QCString(Message::key) << blockOf(QStringLiteral("4159"), "1");
        // 4159 is 0x103F, so its first four bytes of eight are zero; read as 32-bit numbers the
        // block would begin with 0 and not with the key.
        QTest::newRow("key as 64-bit numbers")
            << keys << QCString(Message::key) << blockOf(qint64(HandsetKey::Side), qint64(1));
        QTest::newRow("show with data") << own << QCString(Message::show) << sideKey;
        QTest::newRow("newshow with data")
            << own << QCString(Message::newShow) << QByteArray(1 << 20, '\0');
        QTest::newRow("unknown message") << own << QCString("quit()") << QByteArray();
    }
    void malformedMessagesAreIgnored()
    {
        QFETCH(QCString, channel);
        QFETCH(QCString, message);
        QFETCH(QByteArray, data);
        Kestrel resident({"-daemon"});
        QVERIFY(residentRuns());
        QTRY_VERIFY(resident.err().contains("isDaemon"));
        const qsizetype linesBefore = resident.linesWritten();
        const int sent = 3;
        for (int i = 0; i < sent; ++i)
            QVERIFY(QCopChannel::send(channel, message, data));
        // Messages of one sender arrive in order: once this one is answered, those are handled.
        QVERIFY(Channel::sendKey({HandsetKey::Side, Message::KeyReleased}));
        QTRY_VERIFY(resident.out().contains("Key 4159, type 0\n"));
        QCOMPARE(resident.windowsBuilt(), 0);
        // Three bad messages may give one line each, and the key release adds its own, so at most
        // 4 new lines.
        QVERIFY(resident.linesWritten() - linesBefore <= sent + 1);
        QVERIFY(Channel::sendShow());
        QTRY_COMPARE(resident.windowsBuilt(), 1);
        QCOMPARE(resident.process.state(), QProcess::Running);
    }
};

// A QCoreApplication is enough, as the windows open in the child processes.
HANDSET_TEST_MAIN(QCoreApplication, TestEntry)
#include "test_entry.moc"
