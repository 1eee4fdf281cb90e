#include "fixturetree.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "keydriver.h"

#include "ui/zprocinfodlg.h"
#include "widgets/zformcontainer.h"
#include "widgets/zlabel.h"
#include "widgets/zlistbox.h"
#include "widgets/znavtabwidget.h"

#include <QProcess>
#include <QTest>

#include <sys/resource.h>

namespace
{

// Above the largest process id a kernel gives, so no process of the machine has it.
const int fixturePid = 4194305;
// The closing slash lets a test append a bare file name: folder + "maps" gives
// "/proc/4194305/maps".
const QString folder = QStringLiteral("/proc/%1/").arg(fixturePid);

// Collects the label texts of the dialog's form container in the order findChildren meets them.
// Tests pick rows by index (0 name, 2 command line, 5 threads, 7 priority), so a label put in
// between shifts those checks.
QStringList infoRows(const ZProcInfoDlg &dlg)
{
    QStringList rows;
    for (const ZLabel *label : dlg.findChild<ZFormContainer *>()->findChildren<ZLabel *>())
        rows << label->text();
    return rows;
}

// Takes sub-item 1 of the rows, which holds the library's path, from top to bottom, so the
// expected lists also fix the order.
QStringList libraryRows(const ZProcInfoDlg &dlg)
{
    const auto *list = dlg.findChild<ZListBox *>();
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->getSubItemText(1);
    return rows;
}

// A template: %UID% must be filled in by the test. QByteArray::replace changes the array in place,
// so tests work on a copy. The padding before 2368 is there to be dropped, as the expected row is
// "VmSize: 2368 kB".
const QByteArray status = "Name:\tappd\n"
                          "State:\tS (sleeping)\n"
                          "Uid:\t%UID%\n"
                          "VmSize:\t    2368 kB\n"
                          "Threads:\t3\n";

} // namespace

Q_DECLARE_METATYPE(KernelFileStandIn)

class TestProcInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void statusRows_data()
    {
        QTest::addColumn<QByteArray>("statusFile");
        QTest::addColumn<QStringList>("rows");
        const auto rows = [](const char *threads, const char *user) {
            return QStringList{"appd",
                               QStringLiteral("Pid: %1").arg(fixturePid),
                               "Cmd: /usr/SYSqtapp/appd/appd -x ",
                               "VmSize: 2368 kB",
                               "State: S (sleeping)",
                               QLatin1String("Threads: ") + threads,
                               QLatin1String("User: ") + user,
                               "Priority: -1"};
        };
        QByteArray file = status;
        QTest::newRow("all ids 0: root")
            << file.replace("%UID%", "0\t0\t0\t0") << rows("3", "root");
        file = status;
        QTest::newRow("only some ids 0")
            << file.replace("%UID%", "0\t0\t0\t500") << rows("3", "EZX");
        file = status;
        QTest::newRow("zeros apart by blanks")
            << file.replace("%UID%", "0 0 0 0") << rows("3", "EZX");
        file = status;
        QTest::newRow("a user") << file.replace("%UID%", "500\t500\t500\t500") << rows("3", "EZX");
        file = status;
        file.replace("%UID%", "0\t0\t0\t0").replace("Threads:\t3\n", "");
        QTest::newRow("no Threads line") << file << rows("", "root");
        // A key is the line that starts with it, not the first that holds it.
        file = status;
        file.replace("Name:\tappd", "Name:\tUid:").replace("%UID%", "0\t0\t0\t0");
        QTest::newRow("a process named Uid:") << file << rows("3", "root");
        file = status;
        file.replace("Name:\tappd", "Name:\tUid: 0\t0\t0\t0")
            .replace("%UID%", "500\t500\t500\t500");
        QTest::newRow("a name that reads as root ids") << file << rows("3", "EZX");
    }

    // A crafted tree's stand-ins for a process's files: the dialog opens at once with what is
    // left, reading of a huge command line only its start.
    void standInsForProcessFiles_data()
    {
        QTest::addColumn<KernelFileStandIn>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cmd");
        QTest::newRow("FIFO") << KernelFileStandIn::Fifo << ""
                              << "Cmd: ";
        QTest::newRow("folder") << KernelFileStandIn::Folder << ""
                                << "Cmd: ";
        QTest::newRow("huge") << KernelFileStandIn::Huge << "appd"
                              << "Cmd: /usr/SYSqtapp/appd/appd -x" + QString(1023 - 26, ' ');
    }
    void standInsForProcessFiles()
    {
        QFETCH(KernelFileStandIn, kind);
        QFETCH(QString, name);
        QFETCH(QString, cmd);
        FixtureTree tree;
        plantKernelFile(tree, folder + "cmdline", kind,
                        QByteArray("/usr/SYSqtapp/appd/appd\0-x\0", 27));
        plantKernelFile(tree, folder + "status", kind, QByteArray(status).replace("%UID%", "0"));
        plantKernelFile(tree, folder + "maps", kind,
                        "40000000-40010000 r-xp 00000000 1f:03 2 /lib/libc.so.6\n");
        KestrelFolder app;
        ZProcInfoDlg dlg(fixturePid, *app.settings, app.language);
        QCOMPARE(infoRows(dlg),
                 (QStringList{name, QStringLiteral("Pid: %1").arg(fixturePid), cmd,
                              "VmSize:", "State:", "Threads: ", "User: EZX", "Priority: -1"}));
        QCOMPARE(libraryRows(dlg), QStringList());
    }
    void statusRows()
    {
        QFETCH(QByteArray, statusFile);
        QFETCH(QStringList, rows);
        FixtureTree tree({{folder + "status", statusFile},
                          {folder + "cmdline", QByteArray("/usr/SYSqtapp/appd/appd\0-x\0", 27)}});
        KestrelFolder app;
        ZProcInfoDlg dlg(fixturePid, *app.settings, app.language);
        QCOMPARE(dlg.windowTitle(), app.language.dlgProcInfo);
        QCOMPARE(infoRows(dlg), rows);
    }

    void libraryList_data()
    {
        QTest::addColumn<QByteArray>("maps");
        QTest::addColumn<QStringList>("rows");
        // Three ranges of libc make one row, placed where the library is first met. The program's
        // own file is listed too.
        QTest::newRow("a library mapped three times once")
            << QByteArray("00008000-0000a000 r-xp 00000000 1f:03 1 /usr/SYSqtapp/appd/appd\n"
                          "40000000-40010000 r-xp 00000000 1f:03 2 /lib/libc.so.6\n"
                          "40010000-40018000 ---p 00010000 1f:03 2 /lib/libc.so.6\n"
                          "40018000-4001a000 rw-p 00018000 1f:03 2 /lib/libc.so.6\n")
            << QStringList{"/usr/SYSqtapp/appd/appd", "/lib/libc.so.6"};
        // The shared memory line has a name that begins with a slash, yet it is left out like the
        // bracketed names and the line without a name.
        QTest::newRow("anonymous, heap, stack and shared memory left out")
            << QByteArray("0000a000-0000c000 rw-p 00000000 00:00 0 [heap]\n"
                          "40020000-40030000 rw-p 00000000 00:00 0\n"
                          "40030000-40040000 rw-s 00000000 00:04 5 /SYSV0000abcd (deleted)\n"
                          "40040000-40050000 r-xp 00000000 1f:03 3 /lib/libm.so.6\n"
                          "bef00000-bef21000 rwxp 00000000 00:00 0 [stack]\n")
            << QStringList{"/lib/libm.so.6"};
        // "/lib/libqte.so.2" is contained in the "/usr/lib/libqte.so.2" listed before it, so it
        // gets no row of its own. The " (deleted)" mark stays part of the text.
        QTest::newRow("what follows the path stays; a path inside an earlier one is not listed")
            << QByteArray("40000000-40010000 r-xp 00000000 1f:03 2 /usr/lib/libqte.so.2\n"
                          "40010000-40020000 r-xp 00000000 1f:03 4 /tmp/x.so (deleted)\n"
                          "40020000-40030000 r-xp 00000000 1f:03 5 /lib/libqte.so.2\n")
            << QStringList{"/usr/lib/libqte.so.2", "/tmp/x.so (deleted)"};
    }
    void libraryList()
    {
        QFETCH(QByteArray, maps);
        QFETCH(QStringList, rows);
        FixtureTree tree({{folder + "maps", maps}});
        KestrelFolder app;
        ZProcInfoDlg dlg(fixturePid, *app.settings, app.language);
        QCOMPARE(libraryRows(dlg), rows);
    }

    // The test's own child, through the kernel's "/proc": while it runs and once it ended.
    void realProcessAndOneThatEnded()
    {
        FixtureTree tree;
        // With this link, paths below the fixture root reach the kernel's real process folders.
        QVERIFY(QFile::link("/proc", tree.file("/proc")));
        QProcess child;
        child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(child.waitForStarted());
        const int pid = int(child.processId());
        // A nice value of 7 differs from both the usual 0 and the -1 shown for no process, and
        // raising it needs no special rights.
        QCOMPARE(::setpriority(PRIO_PROCESS, id_t(pid), 7), 0);
        KestrelFolder app;
        {
            ZProcInfoDlg dlg(pid, *app.settings, app.language);
            const QStringList rows = infoRows(dlg);
            QCOMPARE(rows.value(0), QStringLiteral("sleep"));
            // Both ends are compared and the middle is left open, so a longer path to the program
            // does not matter.
            QVERIFY2(rows.value(2).startsWith("Cmd: ") && rows.value(2).endsWith("sleep 60 "),
                     qPrintable(rows.value(2)));
            QVERIFY(rows.value(3).startsWith("VmSize: "));
            QCOMPARE(rows.value(5), QStringLiteral("Threads: 1"));
            QCOMPARE(rows.value(6), QLatin1String("User: ") +
                                        (::getuid() == 0 && ::geteuid() == 0 ? "root" : "EZX"));
            QCOMPARE(rows.value(7), QStringLiteral("Priority: 7"));
            QVERIFY(!libraryRows(dlg).isEmpty());
        }
        child.kill();
        // An ended child keeps its "/proc" entry until its parent collects it, so the wait must
        // come before the second dialog.
        QVERIFY(child.waitForFinished());
        // The capture has to begin before the dialog is constructed, because the trace is printed
        // during construction.
        StdoutCapture out;
        ZProcInfoDlg dlg(pid, *app.settings, app.language);
        QCOMPARE(out.text(), "ZProcInfoDlg: Start\nZProcInfoDlg: Get Cmd line\n"
                             "ZProcInfoDlg: Add visual component\n"
                             "ZProcInfoDlg: Get loadded lib\nZProcInfoDlg: End\n");
        QCOMPARE(infoRows(dlg), (QStringList{"", QStringLiteral("Pid: %1").arg(pid),
                                             "Cmd: ", "VmSize:", "State:", "Threads: ", "User: EZX",
                                             "Priority: -1"}));
        QVERIFY(libraryRows(dlg).isEmpty());
    }

    // Process id 0 names no process (the system's call would read the task manager's own).
    void processZeroHasNoPriority()
    {
        FixtureTree tree;
        KestrelFolder app;
        ZProcInfoDlg dlg(0, *app.settings, app.language);
        QCOMPARE(infoRows(dlg).value(7), QStringLiteral("Priority: -1"));
    }

    // Left and Right change the page, the focus going with it; OK closes with 1.
    void pagesTakeTheFocusAndOkCloses()
    {
        QByteArray statusFile = status;
        FixtureTree tree({{folder + "maps", "40000000-40010000 r-xp 0 1f:03 2 /lib/libc.so.6\n"},
                          {folder + "status", statusFile.replace("%UID%", "0\t0\t0\t0")},
                          {folder + "cmdline", "/usr/SYSqtapp/appd/appd"}});
        KestrelFolder app;
        ZProcInfoDlg dlg(fixturePid, *app.settings, app.language);
        auto *tabs = dlg.findChild<ZNavTabWidget *>();
        QStringList focus;
        const auto run = KeyDriver::execWhile(&dlg, [&] {
            // Four keys give three records: after SoftLeft the dialog is no longer visible, and
            // the check keeps the focus widget from being asked for then.
            for (const char *key : {"Right", "Left", "Right", "SoftLeft"}) {
                KeyDriver::press(QLatin1String(key));
                if (dlg.isVisible())
                    focus << QStringLiteral("%1 %2")
                                 .arg(tabs->currentPageIndex())
                                 .arg(QApplication::focusWidget()->metaObject()->className());
            }
        });
        QVERIFY(run.closedInTime);
        QCOMPARE(run.result, 1);
        QCOMPARE(focus, (QStringList{"1 ZListBox", "0 ZFormContainer", "1 ZListBox"}));
    }
};

HANDSET_TEST_MAIN(ZApplication, TestProcInfo)
#include "test_procinfo.moc"
