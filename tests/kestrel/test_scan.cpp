#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "fixturetree.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "model/processscan.h"
#include "model/procfiles.h"
#include "platform/channels.h"
#include "platform/handsetroot.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <dirent.h>
#include <unistd.h>

namespace
{

// One process of a fixture "/proc": its id, its cmdline bytes (null: no cmdline file) and
// whether it holds its application channel.
struct FixtureProcess {
    int pid;
    // Null and empty differ here: QByteArray() leaves the file out, while QByteArray("") writes an
    // empty file, which is what a kernel thread shows.
    QByteArray cmdline;
    bool windowed;
};
using Processes = QList<FixtureProcess>;

// A task as its row will show it: kind, text, process and icon.
QString describe(const Task &task)
{
    return QStringLiteral("%1 %2 pid=%3 icon=%4")
        .arg(task.kind)
        .arg(task.name)
        .arg(task.pid)
        .arg(task.icon.value);
}

QStringList rowsOf(const Tasks &tasks)
{
    QStringList rows;
    for (const Task &task : tasks)
        rows << describe(task);
    return rows;
}

const QString menuIcon = "/img/menu.png", javaIcon = "/img/java.png", appIcon = "/img/app.png",
              shIcon = "/img/sh.png";

QString row(int kind, const QString &text, int pid, const QString &icon)
{
    return QStringLiteral("%1 %2 pid=%3 icon=%4").arg(kind).arg(text).arg(pid).arg(icon);
}
// The process ids of a "/proc" folder in the order the kernel lists them.
QList<int> listedPids(const QString &folder)
{
    QList<int> pids;
    DIR *d = ::opendir(QFile::encodeName(folder).constData());
    while (const dirent *e = d ? ::readdir(d) : nullptr) {
        bool ok = false;
        const int pid = QByteArray(e->d_name).toInt(&ok);
        if (ok)
            pids << pid;
    }
    if (d)
        ::closedir(d);
    return pids;
}

// The task manager's settings and texts.
struct TaskManager {
    TaskManager()
    {
        settings = std::make_unique<ZSettings>(language, "/kestrel/kestrel");
        language.flowplayer = "Media player";
    }
    ProcessScan scan() const { return scanProcesses(*settings, language); }

    ZLanguage language;
    std::unique_ptr<ZSettings> settings;
};

// A fixture "/proc" whose windowed processes hold their channels while it lives.
class FixtureProc
{
public:
    explicit FixtureProc(const Processes &processes)
    {
        // Made even when there are no processes, so that "nothing running" means an empty "/proc"
        // and not a missing one.
        tree.makeFolder("/proc/");
        for (const FixtureProcess &p : processes) {
            const QString folder = QStringLiteral("/proc/%1/").arg(p.pid);
            tree.makeFolder(folder);
            // A null command line leaves a process folder without the file; an empty one still
            // writes a file of no bytes.
            if (!p.cmdline.isNull())
                tree.write(folder + "cmdline", p.cmdline);
            // The channels are kept by pointer because a QObject cannot be copied into a vector.
            // They stay registered as long as this fixture lives.
            if (p.windowed)
                channels.emplace_back(new QCopChannel(Channel::application(p.pid)));
        }
    }
    // A channel need not be registered the moment its object exists, so tests poll this with
    // QTRY_VERIFY before scanning. A scan run too early could take a windowed process for a
    // windowless one. With no channels it is true at once.
    bool ready() const
    {
        for (const auto &c : channels) {
            if (!QCopChannel::isRegistered(c->channel()))
                return false;
        }
        return true;
    }

    FixtureTree tree;
    std::vector<std::unique_ptr<QCopChannel>> channels;
};

// Ends each word with a null, the last one too, as the kernel does: {"am", "x"} gives the five
// bytes a, m, null, x, null.
QByteArray args(const QList<QByteArray> &words)
{
    QByteArray bytes;
    for (const QByteArray &w : words)
        bytes += w + '\0';
    return bytes;
}

} // namespace

// Test data travels through QVariant, which needs the type declared. The macro must stand at
// global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Processes)

class TestScan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandLine_data()
    {
        QTest::addColumn<QByteArray>("cmdline"); // null: no cmdline file
        QTest::addColumn<QString>("text");       // null: no command line
        QTest::addColumn<QString>("shortName");
        // Nulls between arguments turn into blanks, and so does the last one, which explains the
        // closing blank. The short name is what follows the last slash of the first word.
        QTest::newRow("arguments")
            << args({"/usr/SYSjava/kvm", "-launch", "42"}) << "/usr/SYSjava/kvm -launch 42 "
            << "kvm";
        QTest::newRow("bare name") << args({"phone"}) << "phone "
                                   << "phone";
        // The slash in the second word must not count, or the short name would be "x".
        QTest::newRow("path inside an argument only")
            << args({"am", "/usr/bin/x"}) << "am /usr/bin/x "
            << "am";
        QTest::newRow("final line feed dropped") << QByteArray("sh -c x\n") << "sh -c x"
                                                 << "sh";
        // Tab and 0x1f become blanks, while 0x7f and 0xe9 stay and are read as Latin-1. The
        // literal is split because "\x1fc" would be read as one longer hex escape.
        QTest::newRow("control bytes become blanks") << QByteArray("a\tb\x1f"
                                                                   "c\x7f\xe9")
                                                     << QString::fromLatin1("a b c\x7f\xe9") << "a";
        QTest::newRow("empty first argument") << args({"", "x"}) << " x "
                                              << "";
        QTest::newRow("kernel thread") << QByteArray("") << QString() << "";
        QTest::newRow("only a line feed") << QByteArray("\n") << QString() << "";
        QTest::newRow("ended") << QByteArray() << QString() << "";
        // A program may begin its own command line with a line feed; it still runs.
        QTest::newRow("a line feed first") << QByteArray("\nsleep\0", 7) << " sleep "
                                           << "";
        // Of 2000 bytes 1023 are kept. Without a slash or blank in them, the short name is the
        // same 1023 characters.
        QTest::newRow("cut at 1023 bytes")
            << QByteArray(2000, 'x') << QString(1023, QLatin1Char('x')) << QString(1023, 'x');
    }
    void commandLine()
    {
        QFETCH(QByteArray, cmdline);
        QFETCH(QString, text);
        QFETCH(QString, shortName);
        // The process folder is there in each case, so a null command line stands for a missing
        // file and not for a missing folder.
        FixtureTree tree(FixtureTree::Entries{{"/proc/77/", {}}});
        if (!cmdline.isNull())
            tree.write("/proc/77/cmdline", cmdline);
        const QString read = readCmdline(77);
        QCOMPARE(read, text);
        // QString compares null and empty as equal, so the check above cannot tell "no command
        // line" from an empty one.
        QCOMPARE(read.isNull(), text.isNull());
        QCOMPARE(shortProcName(read), shortName);
        // An empty file and a lone line feed count as having no command line, but a line feed
        // followed by more text does count.
        QCOMPARE(procHasCmdline(77), !cmdline.isEmpty() && cmdline != "\n");
    }

    void visibility_data()
    {
        QTest::addColumn<bool>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visible");
        // These names stand in the default filter list, which the test leaves as it is.
        for (const char *hidden : {"phone", "am", "messaging", "Kestrel", "br", "windowsserver"})
            QTest::addRow("filter hides %s", hidden) << true << hidden << false;
        // The filter compares whole names with regard to case: "addr" is shown although the
        // default list holds "addrbk", and "kestrel" although it holds "Kestrel".
        for (const char *shown : {"phone2", "a", "kestrel", "", "addr", "ph one"})
            QTest::addRow("filter shows '%s'", shown) << true << shown << true;
        QTest::newRow("filter off shows phone") << false << "phone" << true;
        QTest::newRow("filter off hides Kestrel") << false << "Kestrel" << false;
        // With the filter off, "Kestrel" anywhere in the name still hides the process, where the
        // filter list asks for the whole name.
        QTest::newRow("filter off hides names holding Kestrel") << false << "MyKestrel2" << false;
        QTest::newRow("filter off shows kestrel") << false << "kestrel" << true;
    }
    void visibility()
    {
        QFETCH(bool, filter);
        QFETCH(QString, name);
        QFETCH(bool, visible);
        FixtureTree tree;
        ZLanguage language;
        // The tree is empty, so the settings start from their defaults, filter list included.
        ZSettings settings(language, "/kestrel");
        settings.filtrProc = filter;
        QCOMPARE(isProcVisible(name, settings), visible);
    }

    void userProgramPaths_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<bool>("user");
        QTest::newRow("downloaded") << "/ezxlocal/download/mystuff/alarmd/alarmd " << true;
        QTest::newRow("card programs") << "/mmc/mmca1/.Programs/x/run -d " << true;
        // The whole command line is searched, so a script run by sh from the card counts as a user
        // program.
        QTest::newRow("argument only") << "sh /mmc/mmca1/.Programs/x.sh " << true;
        QTest::newRow("system") << "/usr/SYSqtapp/phone/phone " << false;
        QTest::newRow("case counts") << "/mmc/mmca1/.programs/x " << false;
    }
    void userProgramPaths()
    {
        QFETCH(QString, cmdline);
        QFETCH(bool, user);
        QCOMPARE(isUserProgramPath(cmdline), user);
    }

    void rows_data()
    {
        QTest::addColumn<Processes>("processes");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<bool>("windowless");
        QTest::addColumn<QStringList>("rows"); // in any order
        QTest::addColumn<int>("phonePid");

        const Processes system = {
            {101, args({"/usr/SYSqtapp/phone/phone"}), true},
            {102, args({"/usr/SYSqtapp/am/am"}), true},
            {103, args({"/usr/SYSqtapp/messaging/messaging", "-x"}), true},
            {104, args({"/usr/SYSqtapp/phone2/phone2"}), true},
            {105, args({"/usr/SYSqtapp/Kestrel/Kestrel"}), true},
            {106, args({"/usr/SYSqtapp/viewer/viewer", "/mmc/mmca1/a b.txt"}), true},
            {107, args({"/usr/SYSjava/kvm", "-launch", "42"}), true},
            {108, args({"/usr/SYSqtapp/flowplayer/flowplayer"}), true},
            {109, args({"/usr/SYSqtapp/sdlgame/sdlgame"}), false},
            {110, args({"/ezxlocal/download/mystuff/alarmd/alarmd"}), false},
            {111, args({"/mmc/mmca1/.Programs/am/am", "-q"}), false},
            {112, QByteArray(""), true},
            {113, QByteArray(), true},
            {114, args({"/ezxlocal/download/mystuff/game/game"}), true},
        };
        const QString viewer = row(0, "viewer", 106, appIcon);
        const QString java = row(1, "/usr/SYSjava/kvm -launch 42 ", 107, javaIcon);
        const QString player = row(2, "Media player", 108, menuIcon);
        const QString phone2 = row(0, "phone2", 104, appIcon);
        const QString game = row(0, "game", 114, appIcon);
        const QString alarmd = row(0, "alarmd", 110, shIcon);
        const QString cardAm = row(0, "am", 111, shIcon);

        QTest::newRow("default filter, windowed only")
            << system << true << false << QStringList{viewer, java, player, phone2, game} << 101;
        QTest::newRow("filter off: all but Kestrel")
            << system << false << false
            << QStringList{viewer,
                           java,
                           player,
                           phone2,
                           game,
                           row(0, "phone", 101, appIcon),
                           row(0, "am", 102, appIcon),
                           row(0, "messaging", 103, appIcon)}
            << 101;
        QTest::newRow("windowless programs, not filtered by name")
            << system << true << true
            << QStringList{viewer, java, player, phone2, game, alarmd, cardAm} << 101;
        QTest::newRow("phone without a window is not the phone")
            << Processes{{201, args({"/usr/SYSqtapp/phone/phone"}), false}} << true << true
            << QStringList{} << 0;
        QTest::newRow("phone found in an argument")
            << Processes{{202, args({"sh", "/usr/SYSqtapp/phone/phone"}), true}} << true << false
            << QStringList{row(0, "sh", 202, appIcon)} << 202;
        QTest::newRow("nothing running") << Processes{} << true << true << QStringList{} << 0;
    }
    void rows()
    {
        QFETCH(Processes, processes);
        QFETCH(bool, filter);
        QFETCH(bool, windowless);
        QFETCH(QStringList, rows);
        QFETCH(int, phonePid);
        FixtureProc proc(processes);
        QTRY_VERIFY(proc.ready());
        TaskManager tm;
        tm.settings->filtrProc = filter;
        tm.settings->showAppNoWindow = windowless;
        StdoutCapture out;
        const ProcessScan scan = tm.scan();
        const QByteArray trace = out.text();
        QCOMPARE(scan.phonePid, phonePid);
        for (const Task &task : scan.tasks)
            QCOMPARE(task.cmdline, readCmdline(task.pid));
        QStringList shown = rowsOf(scan.tasks);
        shown.sort();
        rows.sort();
        QCOMPARE(shown, rows);
        QVERIFY(trace.startsWith("Get runing proc\n"));
        QVERIFY(trace.endsWith("Get runing proc: End\n"));
        QCOMPARE(trace.contains(separator + "pidPhone=" + QByteArray::number(phonePid) + "\n" +
                                separator),
                 phonePid != 0);
    }

    // The media player at the top (the later one when there are two), Java tasks from the
    // second row on (each new one right there), the rest in the order "/proc" lists them.
    void rowOrder()
    {
        const Processes processes = {{11, args({"/usr/SYSqtapp/a/a"}), true},
                                     {12, args({"/usr/SYSjava/kvm", "-launch", "1"}), true},
                                     {13, args({"/usr/SYSqtapp/flowplayer/flowplayer"}), true},
                                     {14, args({"/usr/SYSqtapp/b/b"}), true},
                                     {15, args({"/usr/SYSjava/kvm", "-launch", "2"}), true},
                                     {16, args({"/usr/SYSqtapp/flowplayer/flowplayer"}), true},
                                     {17, args({"/usr/SYSqtapp/c/c"}), true}};
        FixtureProc proc(processes);
        QTRY_VERIFY(proc.ready());
        TaskManager tm;
        const ProcessScan scan = tm.scan();

        QList<int> expected;
        for (int pid : listedPids(proc.tree.file("/proc"))) {
            const QByteArray cmd = processes[pid - 11].cmdline;
            const int at = cmd.contains("flowplayer") ? 0 : cmd.contains("kvm") ? 1 : -1;
            expected.insert(at < 0 || at > expected.size() ? expected.size() : at, pid);
        }
        QList<int> shown;
        for (const Task &task : scan.tasks)
            shown << task.pid;
        QCOMPARE(shown, expected);
    }

    void ownProcessNeverListed_data()
    {
        QTest::addColumn<bool>("filter");
        QTest::newRow("filter on") << true;
        QTest::newRow("filter off") << false;
    }
    void ownProcessNeverListed()
    {
        QFETCH(bool, filter);
        const int own = int(::getpid());
        FixtureProc proc({{own, args({"/usr/SYSqtapp/kestrel/kestrel"}), true},
                          {own + 1, args({"/usr/SYSqtapp/kestrel2/kestrel"}), true}});
        QTRY_VERIFY(proc.ready());
        TaskManager tm;
        tm.settings->filtrProc = filter;
        tm.settings->showAppNoWindow = true;
        QCOMPARE(rowsOf(tm.scan().tasks), QStringList{row(0, "kestrel", own + 1, appIcon)});
    }

    void oddProcEntries()
    {
        FixtureProc proc({{301, args({"/usr/SYSqtapp/a/a"}), true},
                          {302, QByteArray(), true},
                          {303, QByteArray(), true}});
        plantKernelFile(proc.tree, "/proc/302/cmdline", KernelFileStandIn::Fifo);
        plantKernelFile(proc.tree, "/proc/303/cmdline", KernelFileStandIn::Folder);
        proc.tree.write("/proc/self/cmdline", args({"/usr/SYSqtapp/self/self"}));
        proc.tree.write("/proc/stat", "cpu 1 2 3 4\n");
        proc.tree.write("/proc/0/cmdline", args({"/usr/SYSqtapp/zero/zero"}));
        proc.tree.write("/proc/99999999999/cmdline", args({"/usr/SYSqtapp/big/big"}));
        QCopChannel zero(Channel::application(0));
        QCopChannel minusOne(Channel::application(-1));
        QTRY_VERIFY(proc.ready() && QCopChannel::isRegistered(Channel::application(-1)));
        TaskManager tm;
        tm.settings->showAppNoWindow = true;
        QCOMPARE(rowsOf(tm.scan().tasks), QStringList{row(0, "a", 301, appIcon)});
    }

    void withoutProc()
    {
        FixtureTree tree;
        TaskManager tm;
        StdoutCapture out;
        const ProcessScan scan = tm.scan();
        QCOMPARE(out.text(), "Get runing proc\n" + separator + "Can't open /proc\n" + separator);
        QCOMPARE(scan.phonePid, 0);
        QVERIFY(scan.tasks.isEmpty());
    }

    void listHasPidOfTasks()
    {
        Tasks tasks(2);
        tasks[0].pid = 5;
        tasks[1].pid = 7;
        QVERIFY(listHasPid(tasks, 5));
        QVERIFY(listHasPid(tasks, 7));
        QVERIFY(!listHasPid(tasks, 6));
        QVERIFY(!listHasPid(tasks, 0));
    }

    // The kernel's own "/proc" with children of the test.
    void realChildren()
    {
        SKIP_WHERE_COMMAND_LINES_ARE_THE_EMULATORS();
        FixtureTree tree;
        QVERIFY(QFile::link("/proc", tree.file("/proc")));
        const QString longArgument(1500, QLatin1Char('y'));
        AppChild child({"-x", longArgument});
        AppChild second;

        const QString expected = (child.process.program() + " -x " + longArgument).left(1023);
        QCOMPARE(readCmdline(child.pid()), expected);
        QVERIFY(procHasCmdline(child.pid()));

        TaskManager tm;
        QStringList mine;
        for (const QString &r : rowsOf(tm.scan().tasks)) {
            if (r.contains(" pid=" + QString::number(child.pid()) + " ") ||
                r.contains(" pid=" + QString::number(second.pid()) + " "))
                mine << r;
        }
        mine.sort();
        QStringList rows = {row(0, "kestrel_appchild", child.pid(), appIcon),
                            row(0, "kestrel_appchild", second.pid(), appIcon)};
        rows.sort();
        QCOMPARE(mine, rows);

        const int ended = second.pid();
        second.process.kill();
        QVERIFY(second.process.waitForFinished());
        QVERIFY(!procHasCmdline(ended) || readCmdline(ended).isNull());
    }
};

HANDSET_TEST_MAIN(QApplication, TestScan)
#include "test_scan.moc"
