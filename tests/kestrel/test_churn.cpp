// The task manager among processes that come and go: children of the test that start and end
// while it scans, and one that ends while its information dialog opens.

#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "fixturetree.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "keydriver.h"
#include "model/catalogue.h"
#include "model/processscan.h"
#include "platform/channels.h"
#include "ui/kestrel.h"
#include "ui/taskitem.h"
#include "ui/zprocinfodlg.h"
#include "widgets/zlabel.h"
#include "widgets/zlistbox.h"

#include <QSet>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <deque>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{
const char churnChild[] = HANDSET_BINARY_DIR "/tests/kestrel_churnchild";
const char appChild[] = HANDSET_BINARY_DIR "/tests/kestrel_appchild";
const QString programPath = QStringLiteral(HANDSET_BINARY_DIR "/apps/kestrel/kestrel");

pid_t spawn(const char *program, const char *argument = nullptr, char *const *env = environ)
{
    char *const argv[] = {const_cast<char *>(program), const_cast<char *>(argument), nullptr};
    pid_t pid = 0;
    return ::posix_spawn(&pid, program, nullptr, nullptr, argv, env) == 0 ? pid : 0;
}

// The environment of the churn children. The leak checker of a sanitizer build ends a process
// through a clone that shares its memory, and so its command line: a second process named
// after the first, which the kernel lists truthfully but which is no churn child of its own.
// The children need no leak check.
class ChurnEnvironment
{
public:
    ChurnEnvironment()
    {
        for (char **e = environ; *e; ++e) {
            if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
                pointers.push_back(*e);
        }
        pointers.push_back(noLeakCheck);
        pointers.push_back(nullptr);
    }
    char *const *get() const { return pointers.data(); }

private:
    char noLeakCheck[32] = "ASAN_OPTIONS=detect_leaks=0";
    std::vector<char *> pointers;
};

// Starts that many short-lived children on a thread of its own, a few alive at a time, every
// tenth one with its application channel, and waits for each of them.
class Churn
{
public:
    explicit Churn(int total) : worker([this, total] { run(total); }) {}
    ~Churn() { worker.join(); }
    bool done() const { return finished; }
    int failedStarts() const { return failures; }

private:
    void run(int total)
    {
        const std::size_t aliveAtOnce = 16;
        const ChurnEnvironment env;
        std::deque<pid_t> alive;
        for (int i = 0; i < total; ++i) {
            if (alive.size() == aliveAtOnce) {
                ::waitpid(alive.front(), nullptr, 0);
                alive.pop_front();
            }
            if (const pid_t pid = spawn(churnChild, i % 10 == 0 ? "window" : nullptr, env.get()))
                alive.push_back(pid);
            else
                ++failures;
        }
        for (const pid_t pid : alive)
            ::waitpid(pid, nullptr, 0);
        finished = true;
    }

    std::atomic<bool> finished{false};
    std::atomic<int> failures{0};
    std::thread worker;
};

// What is wrong with the rows of one scan: a process id twice, or a churn child's row whose
// text names another process than the row's. Empty when nothing is.
QString inconsistency(const Tasks &tasks)
{
    QSet<int> pids;
    for (const Task &task : tasks) {
        if (pids.contains(task.pid))
            return QStringLiteral("process %1 listed twice").arg(task.pid);
        pids.insert(task.pid);
        if (task.name.startsWith(QLatin1String("churn-")) &&
            task.name != QLatin1String("churn-") + QString::number(task.pid))
            return QStringLiteral("row of process %1 shows %2").arg(task.pid).arg(task.name);
    }
    return QString();
}

// A child of the test started without QProcess, so that the test decides when it is reaped;
// killed and reaped with the object at the latest.
class OwnChild
{
public:
    explicit OwnChild(const char *program) : running(spawn(program)) {}
    ~OwnChild()
    {
        if (running <= 0)
            return;
        ::kill(running, SIGKILL);
        ::waitpid(running, nullptr, 0);
    }
    pid_t pid() const { return running; }
    // Kills the child and waits until it has ended; reaped or left a zombie.
    void end(bool reap)
    {
        ::kill(running, SIGKILL);
        siginfo_t info;
        ::waitid(P_PID, id_t(running), &info, WEXITED | (reap ? 0 : WNOWAIT));
        if (reap)
            running = 0;
    }

private:
    Q_DISABLE_COPY(OwnChild)
    pid_t running;
};

// The label texts of the process information dialog when it shows.
class ShownInfo : public QObject
{
public:
    ShownInfo() { qApp->installEventFilter(this); }
    ~ShownInfo() override { qApp->removeEventFilter(this); }
    QStringList rows;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<ZProcInfoDlg *>(watched);
        if (event->type() == QEvent::Show && dialog) {
            for (const ZLabel *label : dialog->findChildren<ZLabel *>())
                rows << label->text();
        }
        return false;
    }
};

int rowOf(const ZListBox &list, int pid)
{
    for (int i = 0; i < list.count(); ++i) {
        if (dynamic_cast<const TaskItem *>(list.item(i))->pid == pid)
            return i;
    }
    return -1;
}

} // namespace

class TestChurn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A thousand children start and end while the task manager scans again and again: every
    // scan lists each process once, with the text of that very process.
    void scanAmongShortLivedProcesses()
    {
        FixtureTree tree;
        QVERIFY(QFile::link("/proc", tree.file("/proc")));
        KestrelFolder app;
        app.settings->showAppNoWindow = true;
        QSet<int> windowedSeen, windowlessSeen;
        QString fault;
        {
            StdoutCapture traces;
            Churn churn(1000);
            while (!churn.done() && fault.isEmpty()) {
                const Tasks tasks = scanProcesses(*app.settings, app.language).tasks;
                fault = inconsistency(tasks);
                for (const Task &task : tasks) {
                    if (!task.name.startsWith(QLatin1String("churn-")))
                        continue;
                    const bool windowed = task.icon.value == QLatin1String("/img/app.png");
                    (windowed ? windowedSeen : windowlessSeen).insert(task.pid);
                }
                QCoreApplication::processEvents();
            }
            QCOMPARE(churn.failedStarts(), 0);
        }
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The scans met the churn, with and without application channels. Under emulation the
        // rows are named after the emulator, whose name leads every command line: there only
        // "each process once" is checked.
        if (underEmulation())
            return;
        QVERIFY(!windowedSeen.isEmpty());
        QVERIFY(!windowlessSeen.isEmpty());
    }

    // The user opens the information on a process that ends while the menu is up: the dialog
    // shows what is left of it, and the task manager goes on.
    void informationOnAProcessThatEnds_data()
    {
        QTest::addColumn<bool>("reaped");
        QTest::addColumn<QStringList>("rows"); // all but the second, "Pid: " + the process id
        const bool root = ::getuid() == 0 && ::geteuid() == 0;
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, 0);
        const QStringList gone = {
            "", "Cmd: ", "VmSize:", "State:", "Threads: ", "User: EZX", "Priority: -1"};
        const QStringList zombie = {"",
                                    "Cmd: ",
                                    "VmSize:",
                                    "State: Z (zombie)",
                                    "Threads: 1",
                                    root ? "User: root" : "User: EZX",
                                    "Priority: " + QString::number(nice)};
        QTest::newRow("ended and gone") << true << gone;
        QTest::newRow("ended, not yet reaped") << false << zombie;
    }
    void informationOnAProcessThatEnds()
    {
        QFETCH(bool, reaped);
        QFETCH(QStringList, rows);
        FixtureTree tree;
        tree.write(ZSettings::configFile, "[General]\nLng=English.lng\n");
        QVERIFY(QFile::link("/proc", tree.file("/proc")));
        OwnChild child(appChild);
        const int pid = child.pid();
        QVERIFY(pid > 0);
        QTRY_VERIFY(QCopChannel::isRegistered(Channel::application(pid)));
        ZLanguage language;
        ZSettings settings(language, programPath);
        const Catalogue catalogue;
        Kestrel window(settings, language, catalogue);
        QVERIFY(QTest::qWaitForWindowActive(&window, patienceMs()));
        ZListBox *procList = nullptr;
        for (ZListBox *list : window.findChildren<ZListBox *>()) {
            if (list->layout() == QLatin1String("%16I%294M%20M"))
                procList = list;
        }
        QVERIFY(procList && rowOf(*procList, pid) >= 0);
        procList->setCurrentItem(rowOf(*procList, pid));

        ShownInfo shown;
        QVERIFY(KeyDriver::pressAll(QStringList{"SoftLeft", "Down", "Down", "Down", "Down"}));
        child.end(reaped);
        QVERIFY(KeyDriver::pressAll(QStringList{"Return", "SoftLeft"}));
        rows.insert(1, QStringLiteral("Pid: %1").arg(pid));
        QCOMPARE(shown.rows, rows);
        QVERIFY(window.isVisible());
    }
};

HANDSET_TEST_MAIN(ZApplication, TestChurn)
#include "test_churn.moc"
