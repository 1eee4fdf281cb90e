/*
 * Drives the task manager's window with key presses and checks what it shows, stores and sends,
 * and what becomes of real child processes. init() gives each test a new handset tree; the test
 * writes its files and starts its children, then openWindow() loads the settings and builds the
 * window, so whatever the first process scan should find has to exist by then. Keys go through
 * pressAll(), or through runWithKeys() where the window should end the application's loop.
 * ShownWindows and Heard record dialogs and channel messages from the moment they are created, so
 * they come before the keys they watch.
 */
#include "application/zapplication.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "fixturetree.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "keydriver.h"
#include "model/catalogue.h"
#include "platform/channels.h"
#include "platform/registries.h"
#include "platform/zconfig.h"
#include "ui/kestrel.h"
#include "ui/taskitem.h"
#include "widgets/zlabel.h"
#include "widgets/zlistbox.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zsoftkey.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <grp.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using KeyDriver::pressAll;

namespace
{
// The path of the built program, so that the settings' appDir is the folder whose "img" holds the
// menu icons.
const QString programPath = QStringLiteral(HANDSET_BINARY_DIR "/apps/kestrel/kestrel");

// A program without a window that runs as another user than the test: /bin/sleep started as
// "<folder>/download/mystuff/sleeper", having dropped to a user no process of the machine
// runs as.
class OtherUsersProgram
{
public:
    // Needs root, because the child changes to another user; the test that uses it skips
    // otherwise. A step that fails ends the whole run through qFatal, as a constructor has no
    // result to return.
    OtherUsersProgram()
    {
        // The user must be able to reach the link.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther);
        QDir().mkpath(folder.filePath("download/mystuff"));
        // mkpath leaves the mode to the umask, so it is set by hand. The execute right for others
        // is enough to pass through a folder on the way to the link.
        QFile::setPermissions(folder.filePath("download"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ExeOther);
        QFile::setPermissions(folder.filePath("download/mystuff"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ExeOther);
        // The name of the link matters: the notes the test expects speak of "sleeper", although
        // the program behind it is sleep.
        const QString program = folder.filePath("download/mystuff/sleeper");
        if (!QFile::link(QStringLiteral("/bin/sleep"), program))
            qFatal("cannot link the sleeper");
        // Runs in the child before the program starts. The groups go first and the user id last,
        // because after setuid the child no longer has the right to change the others. If one step
        // fails, _exit ends the child at once, so the sleeper never runs with the test's own
        // rights.
        process.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(otherUser) != 0 ||
                ::setuid(otherUser) != 0)
                ::_exit(3);
        });
        // Ten minutes of sleep, far longer than the test needs; the destructor ends it.
        process.start(program, {"600"});
        if (!process.waitForStarted())
            qFatal("the sleeper did not start");
    }
    ~OtherUsersProgram()
    {
        // Signalling another user's process takes the test's full rights, so WithoutRights must
        // have ended before this runs. Waiting collects the child before the folder is removed.
        process.kill();
        process.waitForFinished();
    }
    int pid() const { return int(process.processId()); }

    // Must differ from the user id WithoutRights takes on, since a process may signal others of
    // its own user and nothing would be refused.
    static constexpr uid_t otherUser = 59998;
    // Declared before process, so it is destroyed after it and the folder outlives the program
    // started from it.
    QTemporaryDir folder;
    QProcess process;
};

// While it lives, the test acts as a user without rights over other users' processes (its
// effective user id; the real one stays, so that it can take back its rights).
class WithoutRights
{
public:
    WithoutRights()
    {
        // Giving up effective user id 0 also clears the effective capabilities on Linux, so kill
        // and setpriority are judged as for an ordinary user.
        if (::seteuid(59999) != 0)
            qFatal("cannot give up the test's rights");
    }
    ~WithoutRights()
    {
        // The run ends if this fails, since the tests that follow would act under the wrong user.
        if (::seteuid(0) != 0)
            qFatal("cannot take back the test's rights");
    }
};

// What a listener hears on one channel.
struct Heard {
    explicit Heard(const QCString &channel)
        : listener(channel), spy(&listener, &QCopChannel::received)
    {
    }
    // Must stay declared before spy, which is constructed with a pointer to it: members are built
    // in the order of declaration.
    QCopChannel listener;
    QSignalSpy spy;
    QList<QByteArray> messages() const
    {
        // The first argument of the signal is the message's name. The second carries its data,
        // which tests read from spy directly.
        QList<QByteArray> names;
        for (const QList<QVariant> &call : spy)
            names << call.at(0).toByteArray();
        return names;
    }
};

// The windows shown while it lives: class name and the texts of their labels, as they show.
class ShownWindows : public QObject
{
public:
    // A filter on the application sees the events of the widgets in it, so dialogs the window
    // creates for itself are caught without a pointer to them.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList classes;
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        // isWindow() leaves out child widgets, which get show events of their own. The label texts
        // are copied at this moment, so they can still be checked after the dialog has closed,
        // while a text set later is not recorded.
        if (event->type() == QEvent::Show && widget && widget->isWindow()) {
            classes << QString::fromLatin1(widget->metaObject()->className());
            for (const ZLabel *label : widget->findChildren<ZLabel *>())
                texts << label->text();
        }
        // Letting the event pass on means that watching does not change what the window does.
        return false;
    }
};

// The nice value the kernel holds for the process.
int niceOf(int pid)
{
    // -1 is a valid nice value, so the return value alone cannot signal an error; errno, cleared
    // first, does. The -100 returned on failure lies outside the kernel's range of -20 to 19 and
    // cannot be taken for a real one.
    errno = 0;
    const int value = ::getpriority(PRIO_PROCESS, id_t(pid));
    return errno == 0 ? value : -100;
}

// Runs the application's loop while keys are pressed; the loop's result, or -1 when the window
// never ended it.
int runWithKeys(const QStringList &keys)
{
    // Put off until the loop runs: a request to quit made before exec() would have no effect.
    QTimer::singleShot(0, [keys] { pressAll(keys); });
    // Ends a loop the window does not end, so that a failure cannot hang the run. The timer is
    // local, so it cannot fire into a later loop.
    QTimer safetyNet;
    QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    safetyNet.start(2 * patienceMs());
    return QCoreApplication::exec();
}
} // namespace

// cleanup() destroys the window, settings and tree after each test, while the language and the
// catalogue live as long as the test object. Children are local to the tests that start them.
class TestWindow : public QObject
{
    Q_OBJECT

    // The handset tree of a window test: the kernel's own "/proc", in which only the test's
    // children hold application channels on the test's private bus.
    std::unique_ptr<FixtureTree> tree;
    ZLanguage language;
    std::unique_ptr<ZSettings> settings;
    Catalogue catalogue;
    std::unique_ptr<Kestrel> window;

    // The settings file: English texts and these further lines.
    void writeConfig(const QByteArray &text)
    {
        // The fixed part ends inside [General], so text may go on with keys of that group, such as
        // "SendGoToIDLE=1", before it opens another. The call replaces the whole file.
        tree->write(ZSettings::configFile, "[General]\nLng=English.lng\n" + text);
    }
    void openWindow()
    {
        // A file the test wrote is kept, and so is what an earlier window saved when a test opens
        // a second one. Otherwise the default file selects English, on which the expected texts
        // rely.
        if (!QFile::exists(tree->file(ZSettings::configFile)))
            writeConfig({});
        // The assignment destroys the previous settings, so tests that open a second window call
        // window.reset() first.
        settings = std::make_unique<ZSettings>(language, programPath);
        window = std::make_unique<Kestrel>(*settings, language, catalogue);
        // Waits because key presses are meant for the active window.
        QVERIFY(QTest::qWaitForWindowActive(window.get(), patienceMs()));
    }
    // Tells the window's lists apart by their column layout, which must match the window's own
    // string to the letter. If a layout changes there and not here, the result is nullptr.
    ZListBox *list(const char *layout) const
    {
        for (ZListBox *box : window->findChildren<ZListBox *>()) {
            if (box->layout() == QLatin1String(layout))
                return box;
        }
        return nullptr;
    }
    ZListBox *procList() const { return list("%16I%294M%20M"); }
    ZListBox *appList() const { return list("%I%M"); }
    // Asked for at each use and not kept, because a change of page puts another menu behind the
    // left soft key.
    ZOptionsMenu *menu() const { return window->getSoftKey()->optMenu(ZSoftKey::Left); }
    // The row showing the process, or -1 when it is not listed. Rows move when the list changes,
    // so the tests ask again after each action.
    int rowOf(int pid) const
    {
        for (int i = 0; i < procList()->count(); ++i) {
            if (static_cast<TaskItem *>(procList()->item(i))->pid == pid)
                return i;
        }
        return -1;
    }
    // Each row as name and appIndex. For a favourite the number is its slot in the file, not its
    // row: slot 19 in the fifth row gives "Last:19". The dash row gives "-:0".
    QStringList appRows() const
    {
        QStringList rows;
        for (int i = 0; i < appList()->count(); ++i) {
            const auto *row = static_cast<TaskItem *>(appList()->item(i));
            rows << QString("%1:%2").arg(row->getSubItemText(1)).arg(row->appIndex);
        }
        return rows;
    }

private Q_SLOTS:
    void init()
    {
        tree = std::make_unique<FixtureTree>();
        // Links the real /proc into the tree, so the scan can find the children that the tests
        // start.
        QVERIFY(QFile::link("/proc", tree->file("/proc")));
    }
    void cleanup()
    {
        // The window goes first, as it was built on *settings, and the tree last, as both were
        // loaded from files in it.
        window.reset();
        settings.reset();
        tree.reset();
    }

    void menusListTheirItemsInOrderWithIcons_data()
    {
        // The second and third columns run in parallel: position i holds the text and the icon of
        // item i, with an empty icon name at a separator.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("icons");
        QTest::newRow("task page")
            << QStringList{} << QStringList{"Show", "Quit",     "Kill", "Priority", "Information",
                                            "-",    "Settings", "-",    "About",    "Exit"}
            << QStringList{"show", "quit", "quit", "priority", "info",
                           "",     "flag", "",     "about",    "exit"};
        QTest::newRow("favourites page")
            << QStringList{"Right"}
            << QStringList{"Add", "Delete", "Rename", "-", "Settings", "-", "About", "Exit"}
            << QStringList{"app_add", "app_del", "app_ren", "", "flag", "", "about", "exit"};
    }
    void menusListTheirItemsInOrderWithIcons()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, icons);
        openWindow();
        QVERIFY(pressAll(keys));
        QCOMPARE(menu()->count(), texts.size());
        // Item ids equal positions, separators included, so one index reaches the menu item, its
        // text and its icon.
        for (int id = 0; id < texts.size(); ++id) {
            if (texts[id] == "-") {
                QVERIFY(menu()->isSeparator(id));
                continue;
            }
            QCOMPARE(menu()->text(id), texts[id]);
            // As a pixmap holds the file: its premultiplied alpha rounds differently per CPU.
            const QImage expected =
                QPixmap(settings->appDir + "/img/" + icons[id] + ".png").toImage();
            // Without this a missing icon file would give a null image, which would equal the null
            // icon of an item that has none.
            QVERIFY(!expected.isNull());
            QCOMPARE(menu()->icon(id).toImage(), expected);
        }
        QVERIFY(pressAll(QStringList{"SoftLeft"}));
        QVERIFY(menu()->isOpen());
        // The open menu changes what the left soft key does, so its label changes too.
        QCOMPARE(window->getSoftKey()->text(ZSoftKey::Left), QString("Select"));
    }

    // Every item of both menus shows at once over the screen, none cut at the bottom.
    void menusShowEveryItem_data()
    {
        QTest::addColumn<QByteArray>("languageFile");
        QTest::addColumn<QStringList>("keys");
        for (const char *file : {"English.lng", "Russian.lng"}) {
            QTest::addRow("%s, task page", file) << QByteArray(file) << QStringList{"SoftLeft"};
            QTest::addRow("%s, favourites page", file)
                << QByteArray(file) << QStringList{"Right", "SoftLeft"};
        }
    }
    void menusShowEveryItem()
    {
        QFETCH(QByteArray, languageFile);
        QFETCH(QStringList, keys);
        // Written directly, since writeConfig() fixes the language to English.
        tree->write(ZSettings::configFile, "[General]\nLng=" + languageFile + "\n");
        openWindow();
        QVERIFY(pressAll(keys));
        QVERIFY(menu()->isOpen());
        // mapTo() brings the menu's corner into the window's coordinates, so both rectangles can
        // be compared.
        QVERIFY(
            window->rect().contains(QRect(menu()->mapTo(window.get(), QPoint()), menu()->size())));
        // An item left without room has an empty rectangle, which the size of the menu as a whole
        // would not reveal.
        for (int id = 0; id < menu()->count(); ++id)
            QVERIFY2(!menu()->itemRect(id).isEmpty(), qPrintable(menu()->text(id)));
    }

    // The same keys choose the same item: a menu opens on its first item every time, and Up
    // there stays on it.
    void menusOpenOnTheirFirstItem_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::newRow("first opening, Up") << QStringList{"SoftLeft", "Up"};
        QTest::newRow("after a cancelled menu")
            << QStringList{"SoftLeft", "Down", "Down", "SoftRight", "SoftLeft"};
        // Down goes from Add to Delete, which does nothing on the minimize-all row, so the list is
        // unchanged when the menu opens again.
        QTest::newRow("after an item was chosen")
            << QStringList{"SoftLeft", "Down", "Return", "SoftLeft"};
        // Three Downs reach Settings, because the separator after Rename is passed over; the right
        // soft key then cancels that dialog.
        QTest::newRow("after a dialog")
            << QStringList{"SoftLeft", "Down", "Down", "Down", "Return", "SoftRight", "SoftLeft"};
    }
    void menusOpenOnTheirFirstItem()
    {
        QFETCH(QStringList, before);
        openWindow();
        QVERIFY(pressAll(QStringList{"Right"} + before));
        // Created after the opening keys, so the settings dialog of the last row is not recorded.
        ShownWindows shown;
        // Return chooses whatever item is marked, and the right soft key closes what it opened.
        // The add dialog proves that the mark was on Add, the first item of this page.
        QVERIFY(pressAll(QStringList{"Return", "SoftRight"}));
        QCOMPARE(shown.classes, QStringList{"ZAddAppDlg"});
    }

    // The media player's row goes above the rows found before it; the list still starts at
    // its top row.
    void listStartsAtItsTopRow()
    {
        SKIP_WHERE_COMMAND_LINES_ARE_THE_EMULATORS(); // the media player is known by its name
        AppChild first;
        QTemporaryDir folder;
        const QString player = folder.filePath("flowplayer");
        // The same child program under another name: the window knows the player by the name on
        // its command line.
        QVERIFY(QFile::link(QStringLiteral(HANDSET_BINARY_DIR "/tests/kestrel_appchild"), player));
        AppChild later({}, player);
        // The test needs the player to be found after the other child. With a lower process id it
        // could reach the top simply by being found first, and row 0 would prove nothing.
        if (later.pid() < first.pid())
            QSKIP("process ids wrapped between the two children");
        openWindow();
        QCOMPARE(rowOf(later.pid()), 0);
        QVERIFY(rowOf(first.pid()) > 0);
        QCOMPARE(procList()->currentItem(), 0);
    }

    // A process name with a control in it shows the control in its place. Command lines are
    // read as Latin-1: the UTF-8 of U+202E reads as three characters, the middle one a control.
    void processNamesShowEveryCharacterWhereItStands()
    {
        SKIP_WHERE_COMMAND_LINES_ARE_THE_EMULATORS();
        QTemporaryDir folder;
        const QString name = QString::fromUtf8("report\u202EFDP.exe");
        QVERIFY(QFile::link(QStringLiteral(HANDSET_BINARY_DIR "/tests/kestrel_appchild"),
                            folder.filePath(name)));
        // Started through the link, so that the odd name stands on its command line.
        AppChild child({}, folder.filePath(name));
        openWindow();
        QVERIFY(rowOf(child.pid()) >= 0);
        // U+202E is e2 80 ae in UTF-8. Read as Latin-1, e2 and ae are the printable U+00E2 and
        // U+00AE, while 80 is a control and is shown as U+FFFD.
        QCOMPARE(procList()->item(rowOf(child.pid()))->getSubItemText(1),
                 QString::fromUtf8("report\u00E2\uFFFD\u00AEFDP.exe"));
    }

    void listBuildIsTraced()
    {
        // Starts before the window opens, because the list is built while it does.
        StdoutCapture out;
        openWindow();
        const QByteArray text = out.text();
        // The newlines on both sides make the search match whole lines, so "showList" is not found
        // in "showList: end". The texts must repeat the traced ones to the letter, odd spelling
        // and trailing blank included.
        const qsizetype start = text.indexOf("\nshowList\n");
        const qsizetype scan = text.indexOf("\nGet runing proc\n");
        const qsizetype names = text.indexOf("\njava name: end repleace \n");
        const qsizetype end = text.indexOf("\nshowList: end\n");
        // A missing line gives -1. Since start must be at least 0 and each position must exceed
        // the one before, no missing line can pass.
        QVERIFY2(start >= 0 && start < scan && scan < names && names < end, text.constData());
    }

    void pageChangeRebuildsTheMenuNotTheLists()
    {
        writeConfig("[App]\nname3=Three\nrun3=true\n");
        AppChild child;
        openWindow();
        // Kept as a pointer: a rebuilt list would hold new row objects, even with the same text in
        // them.
        const ZListBoxItem *processRow = procList()->item(rowOf(child.pid()));
        QVERIFY(processRow);
        // The favourites are not read until their page is first shown.
        QCOMPARE(appList()->count(), 0);
        QVERIFY(pressAll(QStringList{"Right"}));
        QCOMPARE(appRows(), QStringList({"Minimize all:0", "-:0", "Three:3"}));
        const ZListBoxItem *favouriteRow = appList()->item(2);
        QCOMPARE(menu()->text(0), QString("Add"));
        QVERIFY(pressAll(QStringList{"Left", "Right"}));
        QCOMPARE(menu()->text(0), QString("Add"));
        // The same object as before leaving the page, so coming back did not fill the list again.
        QCOMPARE(appList()->item(2), favouriteRow);
        QVERIFY(pressAll(QStringList{"Left"}));
        QCOMPARE(menu()->text(0), QString("Show"));
        QCOMPARE(procList()->item(rowOf(child.pid())), processRow);
    }

    void redKeyQuitsFromAnyWidget_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("process list") << QStringList{"Red"};
        QTest::newRow("favourites") << QStringList{"Right", "Red"};
        // With a menu open the key goes to the menu first and must still end the program.
        QTest::newRow("open menu") << QStringList{"SoftLeft", "Red"};
        QTest::newRow("right soft key") << QStringList{"SoftRight"};
    }
    void redKeyQuitsFromAnyWidget()
    {
        QFETCH(QStringList, keys);
        openWindow();
        // 0 means the window itself ended the loop; -1 would come from the safety net.
        QCOMPARE(runWithKeys(keys), 0);
    }

    void clearKeyKillsOnlyWhenSet_data()
    {
        QTest::addColumn<bool>("killByC");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void clearKeyKillsOnlyWhenSet()
    {
        QFETCH(bool, killByC);
        writeConfig(killByC ? "[Key]\nKillByC=1\n" : "[Key]\nKillByC=0\n");
        AppChild child;
        openWindow();
        QVERIFY(rowOf(child.pid()) >= 0);
        procList()->setCurrentItem(rowOf(child.pid()));
        QVERIFY(pressAll(QStringList{"Clear"}));
        // One comparison serves both rows: the row must be gone exactly when the option is on.
        QCOMPARE(rowOf(child.pid()) < 0, killByC);
        if (killByC) {
            QTRY_COMPARE(child.process.state(), QProcess::NotRunning);
            // QProcess reports a program ended by a signal as CrashExit, so this shows a kill and
            // not a polite request to quit.
            QCOMPARE(child.process.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(child.process.state(), QProcess::Running);
        }
    }

    void killFromTheMenuRemovesTheRow()
    {
        AppChild child;
        // A second child of the same program shows that the kill goes by process and not by name.
        AppChild other;
        openWindow();
        procList()->setCurrentItem(rowOf(child.pid()));
        // Two Downs lead from Show past Quit to Kill.
        QVERIFY(pressAll(QStringList{"SoftLeft", "Down", "Down", "Return"}));
        QTRY_COMPARE(child.process.state(), QProcess::NotRunning);
        QCOMPARE(rowOf(child.pid()), -1);
        QVERIFY(rowOf(other.pid()) >= 0);
        QCOMPARE(other.process.state(), QProcess::Running);
    }

    // A kill or a priority change the system refuses: a note names the process, the row stays
    // and the process runs on as it was.
    void refusedKillAndPriorityAreSaid_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("note");
        // The last key closes the note; without it the note would still be waiting for an answer.
        QTest::newRow("kill") << QStringList{"SoftLeft", "Down", "Down", "Return", "SoftLeft"}
                              << "sleeper could not be killed";
        // Three Downs reach Priority and Right moves the value by one, so there is a real change
        // to refuse. The first left soft key accepts it, the second closes the note.
        QTest::newRow("priority") << QStringList{"SoftLeft", "Down",  "Down",     "Down",
                                                 "Return",   "Right", "SoftLeft", "SoftLeft"}
                                  << "The priority of sleeper was not changed";
    }
    void refusedKillAndPriorityAreSaid()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, note);
        if (::geteuid() != 0)
            QSKIP("needs root: the refusal comes from a child that runs as another user");
        // The sleeper has no window, so the list would leave it out by default.
        writeConfig("[Task]\nShowAppNoWindow=1\n");
        OtherUsersProgram other;
        // The scan happens when the window opens, so the kernel must first show the child as the
        // real program. The canonical path is compared because /bin/sleep may itself be a link.
        QTRY_VERIFY(QFile::exists(QString("/proc/%1/cmdline").arg(other.pid())) &&
                    QFile(QString("/proc/%1/exe").arg(other.pid())).symLinkTarget() ==
                        QFileInfo("/bin/sleep").canonicalFilePath());
        openWindow();
        QVERIFY(rowOf(other.pid()) >= 0);
        procList()->setCurrentItem(rowOf(other.pid()));
        const int nice = niceOf(other.pid());
        ShownWindows shown;
        {
            // The rights are given up just for the key presses. They must be back before the end
            // of the test, where the destructor of other has to kill the child.
            const WithoutRights unprivileged;
            QVERIFY(pressAll(keys));
        }
        // The texts were noted when the note appeared, so they can be checked although it is
        // closed by now.
        QVERIFY2(shown.texts.contains(note), qPrintable(shown.texts.join('|')));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(rowOf(other.pid()) >= 0);
        QCOMPARE(other.process.state(), QProcess::Running);
        QCOMPARE(niceOf(other.pid()), nice);
    }

    // The wait looks at once, then at each step; one that never ends gives up after fifty,
    // here a millisecond apart. One that quits gets the whole patience: an emulated child may
    // take seconds to hear the request.
    void quitWaitsForTheApplication_data()
    {
        QTest::addColumn<bool>("quits");
        QTest::newRow("exits at once: the row goes") << true;
        QTest::newRow("ignores the request: fifty looks, row kept") << false;
    }
    void quitWaitsForTheApplication()
    {
        QFETCH(bool, quits);
        AppChild child(quits ? QStringList{"--quit-on-request"} : QStringList{});
        openWindow();
        // A step in milliseconds and the number of looks. With a patience of 5000, for example,
        // 5000 / 50 gives 100 ms a step, so fifty looks cover all of it. A child that ignores the
        // request costs about fifty milliseconds.
        window->quitPace = {quits ? patienceMs() / 50 : 1, 50};
        procList()->setCurrentItem(rowOf(child.pid()));
        ShownWindows shown;
        QVERIFY(pressAll(QStringList{"SoftLeft", "Down", "Return"}));
        // The keys hold none that closes the note, so it has to go by itself when the wait ends.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(rowOf(child.pid()) < 0, quits);
        QVERIFY2(shown.texts.contains("Waiting for the application to quit"),
                 qPrintable(shown.texts.join('|')));
        if (quits) {
            QTRY_COMPARE(child.process.state(), QProcess::NotRunning);
            // Sets a quit apart from a kill: the program ended by itself and not by a signal.
            QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
        } else {
            QCOMPARE(child.process.state(), QProcess::Running);
        }
    }

    // While the window waits for an application that does not answer, the note takes the keys:
    // the options keys choose nothing, Cancel ends the wait and keeps the row, Red ends the
    // task manager.
    void keysWhileWaitingForQuit_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("quitsTheTaskManager");
        QTest::newRow("Cancel") << QStringList{"SoftLeft", "Down", "Return", "SoftRight"} << false;
        QTest::newRow("menu keys, then Cancel")
            << QStringList{"SoftLeft", "Down", "Return", "SoftLeft", "Down", "Return", "SoftRight"}
            << false;
        QTest::newRow("Red") << QStringList{"SoftLeft", "Down", "Return", "Red"} << true;
    }
    void keysWhileWaitingForQuit()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, quitsTheTaskManager);
        AppChild child;
        openWindow();
        // Ten minutes between two looks, so the wait cannot run out during the test and a key must
        // be what ends it.
        window->quitPace = {600000, 50};
        procList()->setCurrentItem(rowOf(child.pid()));
        ShownWindows shown;
        // Red ends the application's loop, so that row needs a running loop whose result can be
        // checked. In the other rows the window must stay open.
        if (quitsTheTaskManager) {
            QCOMPARE(runWithKeys(keys), 0);
        } else {
            QVERIFY(pressAll(keys));
            QVERIFY(window->isVisible());
        }
        QVERIFY2(shown.texts.contains("Waiting for the application to quit"),
                 qPrintable(shown.texts.join('|')));
        // The menu keys went to the note, so no menu was opened behind it.
        QVERIFY(!menu()->isOpen());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(rowOf(child.pid()) >= 0);
        QCOMPARE(child.process.state(), QProcess::Running);
    }

    void showWithMinimizeOptionsOffRaisesOnlyTheChosen()
    {
        writeConfig("SendReaisePhone=0\nSendGoToIDLE=0\n");
        AppChild chosen;
        AppChild other;
        openWindow();
        // The listeners must be in place before the key is pressed, or messages sent at once would
        // be missed.
        Heard atChosen(Channel::application(chosen.pid()));
        Heard atOther(Channel::application(other.pid()));
        Heard atSystem(Channel::system);
        // No application has process id 0, so a message on its channel would have been sent
        // without a real receiver.
        Heard atNoPhone(Channel::application(0));
        procList()->setCurrentItem(rowOf(chosen.pid()));
        QCOMPARE(runWithKeys(QStringList{"Return"}), 0);
        // Messages of one sender arrive in order: whatever came before the raise is here.
        QTRY_COMPARE(atChosen.messages(), QList<QByteArray>{Message::raise});
        QVERIFY(atOther.messages().isEmpty());
        QVERIFY(atSystem.messages().isEmpty());
        QVERIFY(atNoPhone.messages().isEmpty());
    }

    // With go to idle on, the handset's services hand the return to idle on to every
    // application; the chosen one is raised after it reached it, so it ends in front.
    void showWithGoToIdleRaisesAfterTheReturnToIdle()
    {
        writeConfig("SendReaisePhone=0\nSendGoToIDLE=1\n");
        QProcess services;
        services.start(qEnvironmentVariable("HANDSET_TOOLS_DIR") + "/handset-services", {});
        QVERIFY(services.waitForStarted());
        // Waits until the services listen, since the return to idle sent earlier would reach
        // nobody who could hand it on.
        QTRY_VERIFY(QCopChannel::isRegistered(Channel::system));
        AppChild chosen;
        openWindow();
        Heard atChosen(Channel::application(chosen.pid()));
        procList()->setCurrentItem(rowOf(chosen.pid()));
        QCOMPARE(runWithKeys(QStringList{"Return"}), 0);
        // Waits for the number of messages first; the next line then compares the order, in which
        // the raise has to be last.
        QTRY_COMPARE(atChosen.messages().size(), 2);
        QCOMPARE(atChosen.messages(), (QList<QByteArray>{Message::returnToIdle, Message::raise}));
        services.terminate();
        services.waitForFinished();
    }

    void favouritesListTheirSlotsInOrder()
    {
        // The slots stand out of order in the file and must be listed by number. Slot 7 has a
        // command but an empty name, which makes it a free slot.
        writeConfig("[App]\nname19=Last\nrun19=x\nname0=First\nrun0=y\nname5=Middle\n"
                    "name7=\nrun7=hidden\n");
        openWindow();
        QVERIFY(pressAll(QStringList{"Right"}));
        QCOMPARE(appRows(),
                 QStringList({"Minimize all:0", "-:0", "First:0", "Middle:5", "Last:19"}));
        // The dash in row 1 cannot be selected, so one Down from the top row lands on the first
        // favourite, in row 2. The key lists of other favourites tests count on this.
        QVERIFY(!appList()->item(1)->isSelectable());
    }

    void deleteAndRenameChangeTheFile_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QByteArray>("name5");
        QTest::addColumn<QByteArray>("run5");
        const QStringList both = {"Minimize all:0", "-:0", "First:0", "Middle:5"};
        // Two Downs reach Middle in row 3, and the next one moves from Add to Delete inside the
        // menu.
        QTest::newRow("delete") << QStringList{"Down", "Down", "SoftLeft", "Down", "Return"}
                                << QStringList{"Minimize all:0", "-:0", "First:0"} << QByteArray()
                                << QByteArray();
        QTest::newRow("delete on the minimize-all row does nothing")
            << QStringList{"SoftLeft", "Down", "Return"} << both << QByteArray("Middle")
            << QByteArray("m");
        // Six presses of Clear remove the six letters of "Middle" before the left soft key accepts
        // the empty name.
        QTest::newRow("rename to empty frees the slot, run kept")
            << QStringList{"Down",  "Down",  "SoftLeft", "Down",  "Down",  "Return",  "Clear",
                           "Clear", "Clear", "Clear",    "Clear", "Clear", "SoftLeft"}
            << QStringList{"Minimize all:0", "-:0", "First:0"} << QByteArray() << QByteArray("m");
        QTest::newRow("rename cancelled") << QStringList{"Down", "Down",   "SoftLeft", "Down",
                                                         "Down", "Return", "Clear",    "SoftRight"}
                                          << both << QByteArray("Middle") << QByteArray("m");
    }
    void deleteAndRenameChangeTheFile()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, name5);
        QFETCH(QByteArray, run5);
        writeConfig("[App]\nname0=First\nrun0=f\nname5=Middle\nrun5=m\nicon5=i\n");
        openWindow();
        QVERIFY(pressAll(QStringList{"Right"} + keys));
        QCOMPARE(appRows(), rows);
        // Read anew from the file, so the check does not depend on what the window holds in
        // memory.
        const ZConfig file(ZSettings::configFile, false);
        // A key that is gone reads as an empty string, which compares equal to the null byte array
        // of the delete row.
        QCOMPARE(file.readEntry("App", "name5").toUtf8(), name5);
        QCOMPARE(file.readEntry("App", "run5").toUtf8(), run5);
    }

    // After add, rename and delete the cursor is on the favourite acted on (after a delete, the
    // one that took its place), so the next Select does not minimize everything.
    void favouritesCursorStaysOnTheFavouriteActedOn_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("cursorOn");
        QTest::newRow("add: the new favourite")
            << QStringList{"SoftLeft", "Return", "SoftLeft"} << "Clock";
        // The typed digit is added at the end of the present name, so the new name is "Middle7".
        QTest::newRow("rename: the renamed one")
            << QStringList{"Down", "Down", "SoftLeft", "Down", "Down", "Return", "7", "SoftLeft"}
            << "Middle7";
        QTest::newRow("delete: the one after it")
            << QStringList{"Down", "Down", "SoftLeft", "Down", "Return"} << "Last";
        // The third Down puts the cursor on Last. Nothing follows it, so after the delete the
        // cursor moves up to Middle.
        QTest::newRow("delete of the last: the one above")
            << QStringList{"Down", "Down", "Down", "SoftLeft", "Down", "Return"} << "Middle";
    }
    void favouritesCursorStaysOnTheFavouriteActedOn()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, cursorOn);
        writeConfig("[App]\nname0=First\nrun0=f\nname5=Middle\nrun5=m\nname9=Last\nrun9=l\n");
        tree->write(Registries::systemRegistry(),
                    "[s1]\nAppID = {6f1d2c3e-0a4b-4c5d-8e9f-112233445566}\nName = Clock\n");
        openWindow();
        QVERIFY(pressAll(QStringList{"Right"} + keys));
        const int current = appList()->currentItem();
        QVERIFY(current >= 0);
        QCOMPARE(appList()->item(current)->getSubItemText(1), cursorOn);
    }

    void favouriteStartsAndTheWindowQuits()
    {
        QTemporaryDir out;
        const QString mark = out.filePath("ran");
        const QString uuid = "{6f1d2c3e-0a4b-4c5d-8e9f-112233445566}";
        // The two kinds of favourite side by side: a braced UUID goes to the launcher as a
        // message, other text goes to the shell. The closing # makes the shell ignore anything
        // that might follow the command on its line.
        writeConfig("[App]\nname0=Id\nrun0=" + uuid.toUtf8() +
                    "\nname1=Shell\nrun1=echo \"$1\" > '" + mark.toUtf8() + "' #\n");
        openWindow();
        Heard launcher(Channel::launcher);
        QCOMPARE(runWithKeys(QStringList{"Right", "Down", "Return"}), 0);
        QTRY_COMPARE(launcher.spy.size(), 1);
        QCOMPARE(launcher.messages().first(), QByteArray(Message::launch));
        // The launch message carries the application's UUID as its data, the second argument of
        // the signal.
        QCOMPARE(Message::readUuid(launcher.spy.first().at(1).toByteArray()), QUuid(uuid));

        // The loop has ended but the window object still exists, so it is replaced by a new one
        // for the second favourite.
        window.reset();
        openWindow();
        QCOMPARE(runWithKeys(QStringList{"Right", "Down", "Down", "Return"}), 0);
        QTRY_VERIFY(QFile::exists(mark)); // the shell runs on its own
    }

    // A favourite whose program runs on: the window quits at once, while it still runs.
    void aFavouriteStillRunningDoesNotHoldTheWindow()
    {
        QTemporaryDir out;
        const QString pidFile = out.filePath("pid");
        // The shell writes its own process id and then becomes sleep through exec, which keeps the
        // id. The number in the file is therefore that of the running sleep.
        writeConfig("[App]\nname0=Sleep\nrun0=echo $$ > '" + pidFile.toUtf8() +
                    "'; exec sleep 30\n");
        openWindow();
        QCOMPARE(runWithKeys(QStringList{"Right", "Down", "Return"}), 0);
        // The shell creates the file before echo writes to it, so the test waits for content and
        // not just for the file to exist.
        QTRY_VERIFY(QFile(pidFile).size() > 0);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t favourite = file.readAll().trimmed().toInt();
        // Must come before the calls to kill below, which take 0 or a negative number as a whole
        // group of processes.
        QVERIFY(favourite > 0);
        // Signal 0 sends nothing and just reports whether the process is there.
        const bool running = ::kill(favourite, 0) == 0;
        ::kill(favourite, SIGKILL); // the sleep this test started
        // Checked after the sleep has been ended, so that a failure here does not leave it
        // running.
        QVERIFY(running);
    }

    // A card registry group whose AppID is no UUID is not offered, so the first row added is
    // the card's next application; a bare UUID is stored braced. Chosen afterwards, the
    // favourite starts through the launcher, and no AppID reaches the shell.
    void cardAppIdsThatAreNoUuidNeverRun_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("stored");
        // The registry writes this UUID in capitals, so the rows that expect it also show that it
        // is stored in lower case.
        const QString next = "{6f1d2c3e-0a4b-4c5d-8e9f-112233445566}";
        const QString uuid = "4b1e9a70-5c2d-4e8f-9a1b-0c2d3e4f5a6b";
        QTest::newRow("command line") << "touch MARK" << next;
        QTest::newRow("command substitution") << "$(touch MARK)" << next;
        QTest::newRow("command before a UUID") << "touch MARK #{" + uuid + "}" << next;
        QTest::newRow("command after a UUID") << "{" + uuid + "}; touch MARK" << next;
        QTest::newRow("brace after a command") << "touch MARK }" << next;
        // chopped(1) drops the last digit, so the braces are right but the UUID is incomplete.
        QTest::newRow("a digit short") << "{" + uuid.chopped(1) + "}" << next;
        // Well formed, yet the nil UUID names no application and is treated like an unusable one.
        QTest::newRow("nil UUID") << "{00000000-0000-0000-0000-000000000000}" << next;
        QTest::newRow("bare UUID in capitals") << uuid.toUpper() << "{" + uuid + "}";
    }
    void cardAppIdsThatAreNoUuidNeverRun()
    {
        QFETCH(QString, appId);
        QFETCH(QString, stored);
        QTemporaryDir out;
        const QString mark = out.filePath("ran");
        writeConfig({});
        // The group under test comes before the clock both in the file and by name. The first row
        // of the add dialog is therefore the clock exactly when that group is left out.
        tree->write(
            Registries::cardRegistry(),
            "[hostile]\nName = A hostile\nAppID = " +
                QString(appId).replace("MARK", mark).toUtf8() +
                "\n[clock]\nName = B clock\nAppID = {6F1D2C3E-0A4B-4C5D-8E9F-112233445566}\n");
        openWindow();
        QVERIFY(pressAll(QStringList{"Right", "SoftLeft", "Return", "SoftLeft"}));
        // No favourites exist yet, so the added one takes slot 0.
        QCOMPARE(ZConfig(ZSettings::configFile, false).readEntry("App", "run0"), stored);

        window.reset();
        openWindow();
        // The second window loads the favourite from the file, so what is started here is the
        // stored text.
        Heard launcher(Channel::launcher);
        QCOMPARE(runWithKeys(QStringList{"Right", "Down", "Return"}), 0);
        QTRY_COMPARE(launcher.spy.size(), 1);
        QCOMPARE(Message::readUuid(launcher.spy.first().at(1).toByteArray()), QUuid(stored));
        QVERIFY(!QFile::exists(mark));
    }

    // Numbers beyond what the settings dialog offers (huge, negative, no number at all): the
    // window opens as ever, and OK in the settings dialog stores them held to its ranges.
    void outOfRangeSettingsAreHeld_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        // The expected numbers follow the ranges: 6 to 30 for the panel font, 6 to 25 for the list
        // font and 0 to 255 for a colour component.
        QTest::addColumn<int>("held");
        QTest::newRow("panel font a billion") << "PanelFontSize" << QByteArray("1000000000") << 30;
        QTest::newRow("panel font 20000") << "PanelFontSize" << QByteArray("20000") << 30;
        // Too large for a 64-bit integer but still a number, so it is held to the upper end and
        // does not fall back to the default.
        QTest::newRow("panel font beyond 64 bits")
            << "PanelFontSize" << QByteArray("99999999999999999999999") << 30;
        QTest::newRow("panel font negative") << "PanelFontSize" << QByteArray("-7") << 6;
        // No number at all gives the default of 14 and not an end of the range.
        QTest::newRow("panel font a word") << "PanelFontSize" << QByteArray("huge") << 14;
        QTest::newRow("list font a billion") << "ListFontSize" << QByteArray("1000000000") << 25;
        QTest::newRow("list font most negative")
            << "ListFontSize" << QByteArray("-2147483648") << 6;
        // The hexadecimal form is not read as a number, so the default of 16 applies and not the
        // upper end.
        QTest::newRow("list font hexadecimal") << "ListFontSize" << QByteArray("0x7fffffff") << 16;
        QTest::newRow("red a billion") << "PanelColor_R" << QByteArray("1000000000") << 255;
        QTest::newRow("green below 64 bits")
            << "PanelColor_G" << QByteArray("-99999999999999999999") << 0;
    }
    void outOfRangeSettingsAreHeld()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(int, held);
        writeConfig("[Font]\nUserFont=1\n" + key.toUtf8() + " = " + value + "\n");
        openWindow();
        // Checked before the dialog is used: the labels must not take the raw number from the file
        // even while it still stands there.
        for (const ZLabel *label : window->findChildren<ZLabel *>())
            QVERIFY(label->font().pointSize() <= ZSettings::panelFontRange.maximum);
        // Five Downs lead to Settings on the task page. Nothing is changed in the dialog;
        // accepting it is what writes the held number.
        QVERIFY(pressAll(
            QStringList{"SoftLeft", "Down", "Down", "Down", "Down", "Down", "Return", "SoftLeft"}));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(ZConfig(ZSettings::configFile, false).readEntry("Font", key),
                 QString::number(held));
    }

    // The sample handset tree's favourites, with its registries and a viewer that notes where
    // it started in place of the real one.
    void sampleFavouritesStartWhatTheyName_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("java");
        // The first favourite is in row 2, below the minimize-all row and the dash.
        QTest::newRow("application by its AppID") << 2 << "Filer" << false;
        QTest::newRow("MIDlet by its AppID") << 3 << "Sudoku" << true;
        QTest::newRow("stand-in through the shell") << 4 << "Viewer" << false;
    }
    void sampleFavouritesStartWhatTheyName()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(bool, java);
        const QString sample = QStringLiteral(HANDSET_SOURCE_DIR "/data/handset");
        // Copied into the tree under the same paths, so the test does not work on the sample files
        // themselves. The configuration is among them, so openWindow() does not write its own.
        for (const QString &path : {QString(ZSettings::configFile), Registries::systemRegistry(),
                                    Registries::installedDB()}) {
            QFile file(sample + path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            tree->write(path, file.readAll());
        }
        const QString viewer = "/usr/SYSqtapp/viewer/viewer";
        // The script writes its working folder to a relative file name, so both the place and the
        // content of that file show where it was started.
        tree->write(viewer, "#!/bin/sh\npwd > started\n");
        QVERIFY(QFile::setPermissions(tree->file(viewer),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        openWindow();
        Heard launcher(Channel::launcher);
        QVERIFY(pressAll(QStringList{"Right"}));
        QCOMPARE(static_cast<TaskItem *>(appList()->item(row))->getSubItemText(1), name);
        // The dash is passed over, so row 2 takes one Down and row 4 takes three.
        QCOMPARE(runWithKeys(QStringList(row - 1, "Down") << "Return"), 0);

        const QString started = tree->file("/usr/SYSqtapp/viewer/started");
        if (name == "Viewer") {
            QTRY_VERIFY(QFile::exists(started));
            QFile note(started);
            QVERIFY(note.open(QIODevice::ReadOnly));
            // Both sides are made canonical, since the temporary folder may be reached through
            // links and the two spellings could differ.
            QCOMPARE(
                QFileInfo(QString::fromLocal8Bit(note.readAll().trimmed())).canonicalFilePath(),
                QFileInfo(tree->file("/usr/SYSqtapp/viewer")).canonicalFilePath());
            QVERIFY(launcher.spy.isEmpty());
            // The rest concerns favourites that go through the launcher, and this one must not
            // have sent it anything.
            return;
        }
        QTRY_COMPARE(launcher.spy.size(), 1);
        const std::optional<QUuid> read =
            Message::readUuid(launcher.spy.first().at(1).toByteArray());
        QVERIFY(read);
        const QUuid id = *read;
        QList<Registries::Entry> entries = Registries::readEntries(Registries::systemRegistry());
        entries += Registries::readEntries(Registries::installedDB());
        // Compared as UUIDs and not as text, so differences in case do not matter.
        const auto named = std::find_if(entries.cbegin(), entries.cend(), [&id](const auto &entry) {
            return QUuid::fromString(entry.appId) == id;
        });
        QVERIFY2(named != entries.cend(), qPrintable(id.toString()));
        QCOMPARE(named->name, name);
        // Name and kind come from the registry entry behind the UUID that was sent, so the
        // launcher was asked for the application the row names.
        QCOMPARE(named->isJava(), java);
        QVERIFY(!QFile::exists(started));
    }

    void aboutOpensAndClosesOnBothPages_data()
    {
        QTest::addColumn<QStringList>("keys");
        // Six Downs reach About, the separators on either side of Settings not counting as stops.
        // On the favourites page, which has two items fewer, it takes four.
        QTest::newRow("task page")
            << QStringList{"SoftLeft", "Down", "Down", "Down", "Down", "Down", "Down", "Return"};
        QTest::newRow("favourites page")
            << QStringList{"Right", "SoftLeft", "Down", "Down", "Down", "Down", "Return"};
    }
    void aboutOpensAndClosesOnBothPages()
    {
        QFETCH(QStringList, keys);
        openWindow();
        ShownWindows shown;
        QVERIFY(pressAll(keys + QStringList{"SoftLeft"}));
        QVERIFY(shown.classes.contains("ZAboutDialog"));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(window->isVisible());
    }

    void greenKeyShowsTheCurrentProcess_data()
    {
        QTest::addColumn<bool>("showInfoByGreen");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void greenKeyShowsTheCurrentProcess()
    {
        QFETCH(bool, showInfoByGreen);
        writeConfig(showInfoByGreen ? "[Key]\nShowInfoByGreen=1\n" : "[Key]\nShowInfoByGreen=0\n");
        AppChild child;
        openWindow();
        procList()->setCurrentItem(rowOf(child.pid()));
        ShownWindows shown;
        // With the option on, the left soft key closes the dialog. With it off there is no dialog,
        // and the same key would open the menu instead.
        QVERIFY(pressAll(QStringList{"Green"} +
                         (showInfoByGreen ? QStringList{"SoftLeft"} : QStringList{})));
        QCOMPARE(shown.classes.contains("ZProcInfoDlg"), showInfoByGreen);
        QCOMPARE(shown.texts.contains(QString("Pid: %1").arg(child.pid())), showInfoByGreen);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void priorityReachesTheChildOnlyWhenAccepted_data()
    {
        QTest::addColumn<QString>("closingKey");
        QTest::addColumn<int>("raisedBy");
        QTest::newRow("accepted") << "SoftLeft" << 2;
        QTest::newRow("cancelled") << "SoftRight" << 0;
    }
    void priorityReachesTheChildOnlyWhenAccepted()
    {
        QFETCH(QString, closingKey);
        QFETCH(int, raisedBy);
        AppChild child;
        const int before = niceOf(child.pid());
        // Keeps the result between -8 and 10, since the two presses of Right add 2 to the value
        // the child inherited.
        if (before < -10 || before > 8)
            QSKIP("the child inherits a nice value the picker cannot raise by two");
        openWindow();
        procList()->setCurrentItem(rowOf(child.pid()));
        ShownWindows shown;
        QVERIFY(pressAll(QStringList{"SoftLeft", "Down", "Down", "Down", "Return", "Right", "Right",
                                     closingKey}));
        QVERIFY(shown.classes.contains("ZNumSelect"));
        // The picker must open at the value the kernel held beforehand.
        QVERIFY(shown.texts.contains(QString("Priority: %1").arg(before)));
        // Asked of the kernel again: from 0, for example, accepting gives 2 and cancelling leaves
        // 0.
        QCOMPARE(niceOf(child.pid()), before + raisedBy);
    }

    // The priority of a process that ended after the scan cannot be read: the picker opens at
    // -1 all the same. Cancelled, so nothing reaches the process id once free.
    void priorityPickerOpensWhenThePriorityCannotBeRead()
    {
        AppChild child;
        openWindow();
        procList()->setCurrentItem(rowOf(child.pid()));
        // Killed after the scan, so its row is still in the list and can be chosen.
        child.process.kill();
        // Waiting also collects the child. Until then the kernel would keep it as a zombie, whose
        // priority can still be read.
        QVERIFY(child.process.waitForFinished());
        ShownWindows shown;
        QVERIFY(pressAll(QStringList{"SoftLeft", "Down", "Down", "Down", "Return", "SoftRight"}));
        QVERIFY(shown.classes.contains("ZNumSelect"));
        QVERIFY2(shown.texts.contains("Priority: -1"), qPrintable(shown.texts.join('|')));
    }

    void settingsAcceptedRescansAndSaves_data()
    {
        QTest::addColumn<QString>("closingKey");
        QTest::addColumn<bool>("childShown");
        QTest::addColumn<QString>("filterInFile");
        QTest::newRow("accepted: filter off") << "SoftLeft" << true << "0";
        QTest::newRow("cancelled") << "SoftRight" << false << "1";
    }
    void settingsAcceptedRescansAndSaves()
    {
        QFETCH(QString, closingKey);
        QFETCH(bool, childShown);
        QFETCH(QString, filterInFile);
        SKIP_WHERE_COMMAND_LINES_ARE_THE_EMULATORS(); // the filter matches the name in it
        // The filter hides processes whose names stand between exclamation marks, here the test's
        // own child.
        writeConfig("[Task]\nFiltrProc=1\nFiltrProcList=!kestrel_appchild!\n"
                    "[App]\nname4=Four\nrun4=x\n");
        AppChild child;
        openWindow();
        QCOMPARE(rowOf(child.pid()), -1);
        // The first Return opens the settings dialog and the second switches off the filter, the
        // option it opens on. The closing key then accepts or drops that change.
        QVERIFY(pressAll(QStringList{"SoftLeft", "Down", "Down", "Down", "Down", "Down", "Return",
                                     "Return", closingKey}));
        QCOMPARE(rowOf(child.pid()) >= 0, childShown);
        QCOMPARE(ZConfig(ZSettings::configFile, false).readEntry("Task", "FiltrProc"),
                 filterInFile);
        // The favourites page was never opened, so the list stays empty after a cancel. Accepting
        // fills it along with the new scan.
        QCOMPARE(appRows(),
                 childShown ? QStringList({"Minimize all:0", "-:0", "Four:4"}) : QStringList());
    }

    void addedApplicationAppearsInTheFavourites_data()
    {
        QTest::addColumn<QString>("closingKey");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("accepted") << "SoftLeft"
                                  << QStringList{"Minimize all:0", "-:0", "Clock:0", "One:1"};
        QTest::newRow("cancelled") << "SoftRight" << QStringList{"Minimize all:0", "-:0", "One:1"};
    }
    void addedApplicationAppearsInTheFavourites()
    {
        QFETCH(QString, closingKey);
        QFETCH(QStringList, rows);
        // An empty name0 leaves slot 0 free although the key is there, so the new favourite lands
        // above One in slot 1.
        writeConfig("[App]\nname0=\nname1=One\nrun1=x\n");
        tree->write(Registries::systemRegistry(),
                    "[s1]\nAppID = {00000000-0000-4000-8000-0000000000a1}\nName = Notes\n"
                    "[s2]\nAppID = {00000000-0000-4000-8000-0000000000a2}\nName = Clock\n");
        openWindow();
        // The dialog lists Notes first, as the registry does, so Down moves on to Clock.
        QVERIFY(pressAll(QStringList{"Right", "SoftLeft", "Return", "Down", closingKey}));
        QCOMPARE(appRows(), rows);
        const ZConfig file(ZSettings::configFile, false);
        // After a cancel slot 0 still has no command, and the missing key reads as an empty
        // string.
        QCOMPARE(file.readEntry("App", "run0"),
                 QString(closingKey == "SoftLeft" ? "{00000000-0000-4000-8000-0000000000a2}" : ""));
    }
};

// These tests show real windows, so they run under the widget application class and not a plain
// QCoreApplication.
HANDSET_TEST_MAIN(ZApplication, TestWindow)
#include "test_window.moc"
