#include "fixturetree.h"
#include "handsettest.h"
#include "platform/handsetkeys.h"

#include "platform/channels.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The stand-ins run as children of the test on this virtual X server, each started by its
// handset path as the simulated handset starts it; the test looks at them as the user and the
// task manager do: windows on the screen, command lines, channels, keys pressed on the
// keyboard.

namespace
{

QString handsetLocation(const QString &program)
{
    if (program == QLatin1String("alarmd"))
        return QStringLiteral("/ezxlocal/download/mystuff/alarmd/alarmd");
    return QStringLiteral("/usr/SYSqtapp/%1/%1").arg(program);
}

// Runs xdotool; true when it succeeded. lines gets what it printed, one entry per line.
bool xdotool(const QStringList &args, QStringList *lines = nullptr)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return false;
    if (lines)
        *lines = QString::fromLocal8Bit(tool.readAllStandardOutput())
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return true;
}

// What xdotool prints; nothing when it fails or finds nothing.
QStringList xdotoolOutput(const QStringList &args)
{
    QStringList lines;
    xdotool(args, &lines);
    return lines;
}

// The value of NAME=value in xdotool's --shell output.
QString shellValue(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        if (line.startsWith(name + QLatin1Char('=')))
            return line.mid(name.size() + 1);
    }
    return {};
}

const FixtureTree::Entries aNote{{"/mmc/mmca1/notes.txt", "a note\n"}};
const char taskManagerId[] = "{0f5304af-b4a9-49b0-b56d-edefde34bcb6}";

// A stand-in started as a child of the test, at its handset path inside the tree (a link to
// the built program), in its own folder; it is killed if it is still running at the end.
class StandIn
{
public:
    StandIn(const FixtureTree &tree, const QString &program, const QStringList &args = {},
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
        : path(tree.file(handsetLocation(program)))
    {
        QDir().mkpath(QFileInfo(path).path());
        const QString built =
            QString::fromLocal8Bit(qgetenv("HANDSET_APPS_DIR")) + "/" + program + "/" + program;
        if (!QFileInfo::exists(path) && !QFile::link(built, path))
            qFatal("cannot link %s", qPrintable(path));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QFileInfo(path).path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(path, args);
        if (!process.waitForStarted())
            qFatal("cannot start %s", qPrintable(path));
    }
    ~StandIn()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    qint64 pid() const { return process.processId(); }
    QCString channel() const { return Channel::application(pid()); }
    bool running() const { return process.state() == QProcess::Running; }
    // Waits for the end: true when the program ended by itself with status 0.
    bool endsCleanly()
    {
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }
    // The arguments of its command line, as the kernel shows them.
    QStringList commandLine() const
    {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\0'), Qt::SkipEmptyParts);
    }

    QStringList windows() const
    {
        return xdotoolOutput({"search", "--pid", QString::number(pid())});
    }
    QStringList visibleWindows() const
    {
        return xdotoolOutput({"search", "--onlyvisible", "--pid", QString::number(pid())});
    }
    // Its one window on the screen, once it shows; empty when none shows.
    QString window() const
    {
        QStringList shown;
        if (!QTest::qWaitFor([&] { return !(shown = visibleWindows()).isEmpty(); }, 10000))
            return {};
        return shown.first();
    }
    // Presses keys on the keyboard (X key names) into its window.
    bool press(const QStringList &keys) const
    {
        const QString id = window();
        // A window being mapped may refuse the focus for a moment.
        return !id.isEmpty() &&
               QTest::qWaitFor(
                   [&] {
                       return xdotool({"windowfocus", "--sync", id});
                   },
                   10000) &&
               xdotool(QStringList{"key"} + keys);
    }

    const QString path;
    QProcess process;
};

QImage firstShot(const QString &folder)
{
    const QStringList saved = QDir(folder).entryList({"*.png"}, QDir::Files, QDir::Name);
    return saved.isEmpty() ? QImage() : QImage(folder + "/" + saved.first());
}

// The process whose window the user sees at the middle of this window's place.
qint64 frontProcessOver(const QString &window)
{
    const QStringList geometry = xdotoolOutput({"getwindowgeometry", "--shell", window});
    const int x = shellValue(geometry, "X").toInt() + shellValue(geometry, "WIDTH").toInt() / 2;
    const int y = shellValue(geometry, "Y").toInt() + shellValue(geometry, "HEIGHT").toInt() / 2;
    const QString front =
        shellValue(xdotoolOutput({"mousemove", QString::number(x), QString::number(y),
                                  "getmouselocation", "--shell"}),
                   "WINDOW");
    return xdotoolOutput({"getwindowpid", front}).value(0).toLongLong();
}

} // namespace

class TestStandIns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Keys are real X key events: only ever on the test's own virtual X server.
    void initTestCase()
    {
        if (qEnvironmentVariable("HANDSET_TEST_XVFB") != QLatin1String("1"))
            QSKIP("runs only on a virtual X server of its own (a test added with XVFB)");
    }

    void windowedStandInsAreApplications_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("phone") << "phone" << QStringList();
        QTest::newRow("viewer") << "viewer" << QStringList{"/mmc/mmca1/notes.txt"};
        QTest::newRow("flowplayer") << "flowplayer" << QStringList();
        QTest::newRow("sdlgame") << "sdlgame" << QStringList();
    }
    // The task manager finds each by its application channel and names it by its command line,
    // and each ends when it asks it to quit.
    void windowedStandInsAreApplications()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        FixtureTree tree(aNote);
        StandIn standIn(tree, program, args);
        QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(standIn.channel()), 10000);
        const QStringList commandLine = standIn.commandLine();
        QVERIFY(!standIn.window().isEmpty());

        QVERIFY(Channel::sendQuickQuit(standIn.pid()));
        QVERIFY(standIn.endsCleanly());
        SKIP_WHERE_COMMAND_LINES_ARE_THE_EMULATORS();
        QCOMPARE(commandLine, QStringList{standIn.path} + args);
        QTRY_VERIFY(!QCopChannel::isRegistered(standIn.channel()));
    }

    void leaveOnKeys_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("key");
        QTest::newRow("viewer: red key") << "viewer"
                                         << "F2";
        QTest::newRow("viewer: Back") << "viewer"
                                      << "F5";
        QTest::newRow("flowplayer: red key") << "flowplayer"
                                             << "F2";
        QTest::newRow("flowplayer: Exit") << "flowplayer"
                                          << "F5";
        QTest::newRow("sdlgame: red key") << "sdlgame"
                                          << "F2";
    }
    void leaveOnKeys()
    {
        QFETCH(QString, program);
        QFETCH(QString, key);
        FixtureTree tree(aNote);
        StandIn standIn(tree, program, {"/mmc/mmca1/notes.txt"});
        QVERIFY(standIn.press({key}));
        QVERIFY(standIn.endsCleanly());
    }

    void phoneComesToTheFront_data()
    {
        QTest::addColumn<QCString>("message");
        QTest::addColumn<QByteArray>("data");
        // What the services send every application on a return to idle, and what the task
        // manager sends the phone process.
        QTest::newRow("return to idle")
            << QCString(Message::returnToIdle) << Message::writeInt(-5001);
        QTest::newRow("raise") << QCString(Message::raise) << QByteArray();
    }
    void phoneComesToTheFront()
    {
        QFETCH(QCString, message);
        QFETCH(QByteArray, data);
        FixtureTree tree;
        StandIn phone(tree, "phone");
        const QString idle = phone.window();
        QVERIFY(!idle.isEmpty());
        StandIn player(tree, "flowplayer");
        QVERIFY(!player.window().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(frontProcessOver(idle), player.pid(), 10000);

        QVERIFY(QCopChannel::send(phone.channel(), message, data));
        QTRY_COMPARE_WITH_TIMEOUT(frontProcessOver(idle), phone.pid(), 10000);
        QVERIFY(player.running());
    }

    // The red key keeps the idle screen; the side key is broadcast, pressed and released.
    void phoneStaysAndBroadcastsTheSideKey()
    {
        FixtureTree tree;
        QCopChannel hardKeys(Channel::hardKeys);
        QSignalSpy heard(&hardKeys, SIGNAL(received(QCString, QByteArray)));
        StandIn phone(tree, "phone");
        QVERIFY(phone.press({"F2", "F12"}));
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 2, 10000);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(heard.at(i).at(0).toByteArray(), QByteArray(Message::key));
            const auto key = Message::readKey(heard.at(i).at(1).toByteArray());
            QVERIFY(key);
            QCOMPARE(key->code, qint32(HandsetKey::Side));
            QCOMPARE(key->type, i == 0 ? Message::KeyPressed : Message::KeyReleased);
        }
        QVERIFY(phone.running());
        QVERIFY(!phone.visibleWindows().isEmpty());
    }

    // Tasks shows a resident task manager, or has the application manager start the task
    // manager of the system registry.
    void phoneTasksKeyShowsTheTaskManager_data()
    {
        QTest::addColumn<QCString>("channel");
        QTest::addColumn<QCString>("message");
        QTest::addColumn<QByteArray>("data");
        // The task manager's channel is held while a resident one runs.
        QTest::newRow("resident") << QCString(Channel::taskManager) << QCString(Message::show)
                                  << QByteArray();
        QTest::newRow("not running")
            << QCString(Channel::launcher) << QCString(Message::launch)
            << Message::writeUuid(QUuid::fromString(QLatin1String(taskManagerId)));
    }
    void phoneTasksKeyShowsTheTaskManager()
    {
        QFETCH(QCString, channel);
        QFETCH(QCString, message);
        QFETCH(QByteArray, data);
        FixtureTree tree({{"/usr/data_resource/preloadapps/SysRegistry",
                           QByteArray("[Filer]\nAppID = {269a4520-512b-4199-a2a1-68747c070058}\n"
                                      "Exec = filer\n\n[Kestrel]\nAppID = ") +
                               taskManagerId + "\nExec = kestrel\n"}});
        QCopChannel listener(channel);
        QSignalSpy heard(&listener, SIGNAL(received(QCString, QByteArray)));
        StandIn phone(tree, "phone");
        QVERIFY(phone.press({"F4"}));
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 1, 10000);
        QCOMPARE(heard.first().at(0).toByteArray(), QByteArray(message));
        QCOMPARE(heard.first().at(1).toByteArray(), data);
    }

    // One "hide()" hides every SDL program; each comes back when it is raised.
    void sdlProgramsHideAndComeBack()
    {
        FixtureTree tree;
        StandIn first(tree, "sdlgame");
        StandIn second(tree, "sdlgame");
        QVERIFY(!first.window().isEmpty());
        QVERIFY(!second.window().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QCopChannel::isRegistered(second.channel()), 10000);

        QVERIFY(Channel::sendHide());
        QTRY_VERIFY_WITH_TIMEOUT(first.visibleWindows().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(second.visibleWindows().isEmpty(), 10000);
        QVERIFY(first.running() && second.running());

        QVERIFY(Channel::sendRaise(first.pid()));
        QTRY_VERIFY_WITH_TIMEOUT(!first.visibleWindows().isEmpty(), 10000);
        QVERIFY(second.visibleWindows().isEmpty());
    }

    // The viewer opens the handset path it is given inside the handset tree.
    void viewerShowsTheDocumentItIsGiven()
    {
        QImage picture(80, 60, QImage::Format_RGB32);
        picture.fill(QColor(30, 160, 90));
        FixtureTree tree({{"/mmc/mmca1/Фото/", QByteArray()}});
        QVERIFY(picture.save(tree.file("/mmc/mmca1/Фото/лес.png")));
        QTemporaryDir shots;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HANDSET_SHOTS", shots.path());
        StandIn viewer(tree, "viewer", {"/mmc/mmca1/Фото/лес.png"}, env);
        const QString window = viewer.window();
        QTRY_COMPARE_WITH_TIMEOUT(xdotoolOutput({"getwindowname", window}).value(0),
                                  QStringLiteral("лес.png"), 10000);

        // The first screen it saves, once it is written whole.
        QImage screen;
        QTRY_VERIFY_WITH_TIMEOUT(!(screen = firstShot(shots.path())).isNull(), 10000);
        QCOMPARE(screen.size(), QSize(320, 240));
        QCOMPARE(screen.pixelColor(160, 120), QColor(30, 160, 90));
    }

    // The kernel's mask of the signals that process pid catches holds signalNumber.
    static bool catchesSignal(qint64 pid, int signalNumber)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
        }
        return false;
    }

    void programWithoutAWindowEndsWhenAsked_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    // Listed by the task manager only as a user program: its command line lies under
    // "/download/mystuff/", and it has no channel and no window.
    void programWithoutAWindowEndsWhenAsked()
    {
        QFETCH(int, signalNumber);
        FixtureTree tree;
        StandIn alarmd(tree, "alarmd");
        // Running once it catches the signal; it says nothing, as a daemon of a handset does.
        QTRY_VERIFY_WITH_TIMEOUT(catchesSignal(alarmd.pid(), signalNumber), 10000);
        const QStringList commandLine = alarmd.commandLine();
        QVERIFY(!QCopChannel::isRegistered(alarmd.channel()));
        QVERIFY(alarmd.windows().isEmpty());

        QCOMPARE(::kill(pid_t(alarmd.pid()), signalNumber), 0);
        QVERIFY(alarmd.endsCleanly());
        QCOMPARE(alarmd.process.readAllStandardOutput(), QByteArray());
        SKIP_WHERE_COMMAND_LINES_ARE_THE_EMULATORS();
        QCOMPARE(commandLine, QStringList{alarmd.path});
        QVERIFY(commandLine.first().contains("/download/mystuff/"));
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestStandIns)
#include "test_standins.moc"
