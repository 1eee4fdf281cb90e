#include "handsettest.h"

#include "application/childrun.h"
#include "application/zapplication.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The child's state letter from its stat file ('T' stopped, 'S' sleeping, ...).
char stateOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 || end + 2 >= line.size() ? 0 : line.at(end + 2);
}
} // namespace

class TestChildRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The loop runs while the child does: the child waits for a file that only a timer of the
    // loop makes. Each argument arrives as its own bytes, output goes where asked, and a held
    // folder is there at its number.
    void runsBesideTheEventLoop()
    {
        QTemporaryDir dir;
        const QByteArray host = QFile::encodeName(dir.path());
        const int folder = ::open(host.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int log = ::open((host + "/log").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(folder >= 0 && log >= 0);
        const QByteArray held = "/proc/self/fd/" + QByteArray::number(folder);
        ChildRun child("sh", {"-c",
                              "while [ ! -e \"$0/go\" ]; do sleep 0.01; done; : > \"$0/made\xff\"; "
                              "printf '%s|' \"$@\"; echo err >&2",
                              held, "a b", "$x;"});
        child.setOutput(log);
        child.keepOpen(folder);
        QSignalSpy ended(&child, &ChildRun::ended);
        QVERIFY(child.start());
        QTimer::singleShot(0, this, [&] { QFile(dir.filePath("go")).open(QIODevice::WriteOnly); });
        QVERIFY(ended.wait(patienceMs()));
        QVERIFY(child.succeeded());
        QFile written(dir.filePath("log"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("a b|$x;|err\n"));
        QCOMPARE(::access((host + "/made\xff").constData(), F_OK), 0);
        ::close(folder);
        ::close(log);
    }

    void failuresAreSaid_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<bool>("starts");
        QTest::newRow("no such program")
            << QByteArray("/nonexistent/program") << QList<QByteArray>{} << false;
        QTest::newRow("a non-zero status")
            << QByteArray("sh") << QList<QByteArray>{"-c", "exit 3"} << true;
        QTest::newRow("killed by a signal")
            << QByteArray("sh") << QList<QByteArray>{"-c", "kill -9 $$"} << true;
    }
    void failuresAreSaid()
    {
        QFETCH(QByteArray, program);
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(bool, starts);
        ChildRun child(program, arguments);
        child.setOutput(ChildRun::Discard);
        QSignalSpy ended(&child, &ChildRun::ended);
        // Under an emulator a program that cannot be run is said by its end, with the status
        // of a failed exec, rather than by the start: the emulator reports the start first.
        const bool started = child.start();
        QCOMPARE(started, starts || (underEmulation() && started));
        if (started)
            QVERIFY(ended.wait(patienceMs()));
        QVERIFY(!child.succeeded());
        QVERIFY(!child.wasStopped());
    }

    // A child that is stopped, or that ignores the request to end, is ended all the same.
    void stopEndsAStoppedOrHungChild_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("sigstop");
        QTest::newRow("sleeping") << QByteArray("exec sleep 60") << false;
        QTest::newRow("stopped") << QByteArray("exec sleep 60") << true;
        QTest::newRow("ignoring the request")
            << QByteArray("trap '' TERM; while :; do sleep 0.1; done") << false;
    }
    void stopEndsAStoppedOrHungChild()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, sigstop);
        ChildRun child("sh", {"-c", script});
        QSignalSpy ended(&child, &ChildRun::ended);
        QVERIFY(child.start());
        if (sigstop) {
            QCOMPARE(::kill(child.processId(), SIGSTOP), 0);
            QTRY_COMPARE(stateOf(child.processId()), 'T');
        }
        child.stop();
        QVERIFY(ended.wait(3 * patienceMs()));
        QVERIFY(child.wasStopped());
        QVERIFY(!child.succeeded());
        QVERIFY(!child.isRunning());
    }
};

HANDSET_TEST_MAIN(ZApplication, TestChildRun)
#include "test_childrun.moc"
