#include "channels.h"
#include "fixturetree.h"
#include "handsettest.h"

#include <QProcess>
#include <QTest>

#include <memory>

namespace
{
// The task manager run as a child of the test, its output gathered as it comes.
class Kestrel
{
public:
    explicit Kestrel(const QStringList &arguments)
    {
        process.start(QStringLiteral(HANDSET_BINARY_DIR "/apps/kestrel/kestrel"), arguments);
        if (!process.waitForStarted())
            qFatal("the task manager did not start");
    }
    ~Kestrel()
    {
        process.kill();
        process.waitForFinished();
    }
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
    int windowsBuilt() { return int(out().count("CreateWindow: end\n")); }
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

bool residentRuns()
{
    return QTest::qWaitFor([] { return QCopChannel::isRegistered(Channel::taskManager); });
}
} // namespace

class TestEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureTree> tree;

private Q_SLOTS:
    void init() { tree = std::make_unique<FixtureTree>(); }
    void cleanup()
    {
        tree.reset();
        QTRY_VERIFY(!QCopChannel::isRegistered(Channel::taskManager));
    }

    void oneShotRunEndsWithItsWindow_data()
    {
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

        QVERIFY(Channel::sendKey({0x103F, Message::KeyReleased}));
        QTRY_VERIFY(resident.out().contains("Key 4159, type 0\n"));
        QVERIFY(Channel::sendKey({0x1030, Message::KeyPressed}));
        QTRY_VERIFY(resident.out().contains("Key 4144, type 1\n"));
        QCOMPARE(resident.windowsBuilt(), 0);

        QVERIFY(Channel::sendKey({0x103F, Message::KeyPressed}));
        QTRY_COMPARE(resident.windowsBuilt(), 1);
        // While the window exists every request shows that same window.
        QVERIFY(Channel::sendShow());
        QVERIFY(Channel::sendNewShow());
        QVERIFY(Channel::sendKey({0x103F, Message::KeyPressed}));
        QTRY_VERIFY(resident.out().count("Key 4159, type 1\n") == 2);
        QCOMPARE(resident.windowsBuilt(), 1);

        // Quit deletes the window; the next request builds a fresh one.
        // A request that arrives before the loop has ended shows the old window once more.
        QVERIFY(resident.sendToIt(Message::quickQuit));
        QVERIFY(QTest::qWaitFor([&resident] {
            Channel::sendNewShow();
            return QTest::qWaitFor([&resident] { return resident.windowsBuilt() == 2; }, 200);
        }));
        QTRY_COMPARE(resident.out().count("CreateWindow: interface\n"), 2);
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
        QCOMPARE(second.out(), QByteArray());
        QTRY_COMPARE(resident.windowsBuilt(), 1);
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestEntry)
#include "test_entry.moc"
