#include "fixturetree.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "model/processcontrol.h"
#include "platform/channels.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// No process of the machine runs as this user.
const char unusedUid[] = "59999";

// The threads of a process (an application child has a few: its bus connection runs in one of
// its own).
QList<int> threadsOf(int pid)
{
    QList<int> ids;
    for (const QString &name :
         QDir(QString("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids << name.toInt();
    return ids;
}

int niceOf(int id)
{
    errno = 0;
    return ::getpriority(PRIO_PROCESS, id_t(id));
}

struct HelperRun {
    int code;
    QByteArray out;
};

HelperRun runHelper(const QStringList &arguments)
{
    QProcess helper;
    helper.start(QStringLiteral(HANDSET_BINARY_DIR "/tests/kestrel_controlhelper"),
                 QStringList{unusedUid} + arguments);
    if (!helper.waitForFinished(20000))
        qFatal("the control helper did not end");
    return {helper.exitCode(), helper.readAllStandardOutput()};
}
} // namespace

class TestControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void priorityReachesEveryThread()
    {
        AppChild child;
        QTRY_VERIFY(threadsOf(child.pid()).size() > 1);
        const int inherited = niceOf(0);
        QCOMPARE(processPriority(child.pid()), std::optional<int>(inherited));
        const int raised = std::min(inherited + 7, 19);
        if (raised == inherited)
            QSKIP("the child inherits the lowest priority: it cannot be lowered further");
        QCOMPARE(setProcessPriority(child.pid(), raised), ControlResult::Success);
        for (int thread : threadsOf(child.pid()))
            QCOMPARE(niceOf(thread), raised);
        QCOMPARE(processPriority(child.pid()), std::optional<int>(raised));
    }

    void noProcessIdButAPlainOne_data()
    {
        QTest::addColumn<int>("pid");
        QTest::newRow("0, the caller's own group") << 0;
        QTest::newRow("-1, every process") << -1;
        QTest::newRow("a negative group") << -int(::getpid());
    }
    void noProcessIdButAPlainOne()
    {
        QFETCH(int, pid);
        const int before = niceOf(0);
        QCOMPARE(setProcessPriority(pid, before + 3), ControlResult::InvalidProcessId);
        QCOMPARE(niceOf(0), before);
        QCOMPARE(processPriority(pid), std::nullopt);
        QCOMPARE(killProcess(pid), ControlResult::InvalidProcessId);
    }

    void threadOfAnotherProcessIsNotTouched()
    {
        // A thread id of the child named as if it were a process: its task folder lists the
        // thread alone, and its Tgid is the child, so nothing changes.
        AppChild child;
        QTRY_VERIFY(threadsOf(child.pid()).size() > 1);
        int thread = 0;
        for (int id : threadsOf(child.pid())) {
            if (id != child.pid())
                thread = id;
        }
        const int inherited = niceOf(0);
        const int raised = std::min(inherited + 9, 19);
        QVERIFY(setProcessPriority(thread, raised) != ControlResult::Success ||
                niceOf(thread) == inherited);
        QCOMPARE(niceOf(child.pid()), inherited);
    }

    // The watch of a process asked to quit runs in the event loop and gives up after its looks.
    void exitWatchGivesUpOrSeesTheEnd_data()
    {
        QTest::addColumn<int>("looks");
        QTest::newRow("fifty") << 50;
        QTest::newRow("none after the first") << 0;
    }
    void exitWatchGivesUpOrSeesTheEnd()
    {
        QFETCH(int, looks);
        // The watch looks at the handset's "/proc": here the kernel's own.
        FixtureTree tree;
        QVERIFY(QFile::link("/proc", tree.file("/proc")));
        AppChild child;
        ExitWatch watch(child.pid(), {1, looks});
        QSignalSpy ended(&watch, &ExitWatch::ended);
        QSignalSpy gaveUp(&watch, &ExitWatch::gaveUp);
        watch.start();
        QTRY_COMPARE(gaveUp.count(), 1);
        QCOMPARE(ended.count(), 0);
        QCOMPARE(child.process.state(), QProcess::Running);

        child.process.kill();
        QVERIFY(child.process.waitForFinished());
        watch.start();
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(gaveUp.count(), 1);
    }

    void killAndPriorityRefusedWithoutRights()
    {
        if (::geteuid() != 0)
            QSKIP("needs root: the refusal is shown by a helper that drops to another user");
        AppChild child;
        const HelperRun kill = runHelper({"kill", QString::number(child.pid())});
        QCOMPARE(kill.code, 1);
        QCOMPARE(kill.out, QString("Error when kill a pid [%1]\n").arg(child.pid()).toLatin1());
        QCOMPARE(child.process.state(), QProcess::Running);
        QCOMPARE(runHelper({"priority", QString::number(child.pid()), "5"}).code, 1);
        QCOMPARE(niceOf(child.pid()), niceOf(0));
        // Ids that would reach a group or every process are refused before any signal; run
        // unprivileged, so that a broken guard could reach no process but the helper's own.
        for (const char *pid : {"0", "-1"}) {
            const HelperRun refused = runHelper({"kill", pid});
            QCOMPARE(refused.code, 1);
            QCOMPARE(refused.out, QByteArray("Error when kill a pid [") + pid + "]\n");
        }
    }

    void killEndsTheProcess()
    {
        AppChild child;
        QCOMPARE(killProcess(child.pid()), ControlResult::Success);
        QVERIFY(child.process.waitForFinished(10000));
        QCOMPARE(child.process.exitStatus(), QProcess::CrashExit);
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestControl)
#include "test_control.moc"
