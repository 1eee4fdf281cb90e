#include "handsettest.h"
#include "platform/qcopchannel.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <unistd.h>

// The launcher script, run on the test's own bus with a small shipped tree of its own, a
// temporary state folder and no display: every session is headless, on a screen of its own.
class TestSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void shellRunsInsideTheHandset();
    void shellReturnsTheCommandsStatus();
    void stateFollowsTheShippedTree();
    void everyChangeOfTheShippedTreeIsSeen_data();
    void everyChangeOfTheShippedTreeIsSeen();
    void resetLeavesForeignTreesAlone();
    void sessionLastsWhileLaunchedProgramsRun();
    void sessionHasAPrivateRuntimeFolder();
    void headlessShellHasAScreen();
    void anotherTerminalReachesTheSession();
    void sessionsKeepTheirOwnRunFiles();
    void resetRefusesWhileASessionRuns();
    void shotsLeaveTheBuildUntouched();
    void programsAppearAtTheirHandsetPaths_data();
    void programsAppearAtTheirHandsetPaths();
    void handsetProgramsRunWithTheSession_data();
    void handsetProgramsRunWithTheSession();
    void aMidletRunsWithTheSession();
    void sampleTreeLinksStayInside();
    void taskListShowsOnlyTheHandsetsProcesses();
    void withoutNamespacesTheSessionSaysSoAndRuns();
    void standardOutputIsTheProgramsOwn_data();
    void standardOutputIsTheProgramsOwn();
    void handsetStaysOnUntilCtrlC();
    void programsCarryTheirHandsetPaths_data();
    void programsCarryTheirHandsetPaths();
    void aSessionSaysOnlyWhatItMust();
    void theProgramStartsOverTheHandsetInUse();
    void theDisplayCanBeChosen_data();
    void theDisplayCanBeChosen();

private:
    struct Result {
        int status;
        QByteArray out;
        QByteArray err;
    };
    void start(QProcess &script, const QStringList &arguments);
    Result session(const QStringList &arguments);
    QProcess *holdSession(const QString &seen);
    void endHeldSessions();
    QString shipped(const QString &path) const
    {
        return temp->path() + "/source/data/handset" + path;
    }
    QString state(const QString &path) const { return temp->path() + "/state/root" + path; }
    QString build(const QString &path) const { return temp->path() + "/build" + path; }
    QString scratch(const QString &name) const { return temp->path() + "/" + name; }
    static void write(const QString &path, const QByteArray &content);
    static void writeProgram(const QString &path, const QByteArray &script);
    static QByteArray read(const QString &path);
    static QByteArray exportLines(const QByteArray &said);
    static void startTerminal(QProcess &terminal, const QByteArray &said,
                              const QByteArray &commands);
    void useTheBuiltHandset();

    QTemporaryDir *temp = nullptr;
    QList<QProcess *> held;
    // Extra variables for the sessions the test starts.
    QProcessEnvironment extra;
    // A folder that the sessions find their commands in first.
    QString pathBefore;
};

void TestSession::write(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestSession::writeProgram(const QString &path, const QByteArray &script)
{
    write(path, "#!/bin/sh\n" + script);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QByteArray TestSession::read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The lines that a session prints for another terminal to paste.
QByteArray TestSession::exportLines(const QByteArray &said)
{
    QByteArray lines;
    for (const QByteArray &line : said.split('\n')) {
        if (line.startsWith("export "))
            lines += line + '\n';
    }
    return lines;
}

// A terminal of its own, with nothing of the session's environment but the lines the session
// printed for another terminal to paste, running commands.
void TestSession::startTerminal(QProcess &terminal, const QByteArray &said,
                                const QByteArray &commands)
{
    QProcessEnvironment bare;
    bare.insert("PATH", qEnvironmentVariable("PATH"));
    terminal.setProcessEnvironment(bare);
    terminal.start("bash", {"-c", exportLines(said) + commands});
}

void TestSession::init()
{
    temp = new QTemporaryDir;
    QVERIFY(temp->isValid());
    pathBefore.clear();
    extra.clear();
    write(shipped("/etc/greeting"), "shipped\n");
    QVERIFY(QFile::link(QStringLiteral("/proc"), shipped("/proc")));
    // A build of the tools only; tests add programs.
    const QString tools = qEnvironmentVariable("HANDSET_TOOLS_DIR");
    QVERIFY(QDir().mkpath(build("/bin")));
    QVERIFY(QDir().mkpath(build("/apps")));
    QVERIFY(QFile::link(tools + "/qcop", build("/bin/qcop")));
    QVERIFY(QFile::link(tools + "/handset-services", build("/bin/handset-services")));
    QVERIFY(QFile::link(tools + "/handset-registry", build("/bin/handset-registry")));
}

void TestSession::cleanup()
{
    endHeldSessions();
    delete temp;
    temp = nullptr;
}

void TestSession::start(QProcess &script, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Never the desktop of whoever runs the tests.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR"})
        env.remove(name);
    env.insert("HANDSET_SOURCE_DIR", temp->path() + "/source");
    env.insert("HANDSET_BUILD_DIR", build(""));
    env.insert("HANDSET_STATE", temp->path() + "/state");
    if (!pathBefore.isEmpty())
        env.insert("PATH", pathBefore + ":" + env.value("PATH"));
    for (const QString &name : extra.keys())
        env.insert(name, extra.value(name));
    script.setProcessEnvironment(env);
    // A process group of its own, as a shell gives each command: Ctrl-C reaches that group.
    script.setChildProcessModifier([] { ::setpgid(0, 0); });
    script.start(HANDSET_SOURCE_DIR "/tools/launcher/handset-session", arguments);
    script.closeWriteChannel();
}

TestSession::Result TestSession::session(const QStringList &arguments)
{
    QProcess script;
    start(script, arguments);
    if (!script.waitForFinished(60000))
        return {-1, "(did not end)", script.readAllStandardError()};
    const Result result{script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1,
                        script.readAllStandardOutput(), script.readAllStandardError()};
    if (result.status != 0)
        qInfo("session %s: %s", qPrintable(arguments.join(' ')), result.err.constData());
    return result;
}

// A shell session that writes what it sees (its X cookie file and display) to the file seen,
// then runs until the test ends it.
QProcess *TestSession::holdSession(const QString &seen)
{
    auto *script = new QProcess;
    held << script;
    start(*script, {"shell", "sh", "-c",
                    "printf '%s\\n' \"$XAUTHORITY\" \"$DISPLAY\" > \"$0.new\" && mv \"$0.new\" "
                    "\"$0\"; until [ -e \"$1\" ]; do sleep 0.05; done",
                    seen, scratch("end")});
    return script;
}

void TestSession::endHeldSessions()
{
    if (held.isEmpty())
        return;
    write(scratch("end"), {});
    for (QProcess *script : std::as_const(held)) {
        script->waitForFinished(60000);
        delete script;
    }
    held.clear();
}

void TestSession::shellRunsInsideTheHandset()
{
    const Result result =
        session({"shell", "sh", "-c",
                 "qcop registered EZX/System && echo \"$EZX_ROOT\" && "
                 "cat \"$EZX_ROOT/etc/greeting\" && echo \"$HANDSET_PROGRAM_DIRS\" && "
                 "echo \"$DBUS_SESSION_BUS_ADDRESS\" >&2"});
    QCOMPARE(result.out, "yes\n" + state("").toUtf8() + "\nshipped\n" +
                             QFileInfo(build("/apps")).canonicalFilePath().toUtf8() + "\n");
    QCOMPARE(result.status, 0);
    // The bus of the session, with the services on it, ends with the session.
    const QString bus = QString::fromUtf8(result.err.trimmed().split('\n').last());
    QVERIFY2(bus.startsWith("unix:"), qPrintable(bus));
    QVERIFY(!QDBusConnection::connectToBus(bus, "ended session").isConnected());
}

void TestSession::shellReturnsTheCommandsStatus()
{
    QCOMPARE(session({"shell", "sh", "-c", "exit 7"}).status, 7);
}

void TestSession::stateFollowsTheShippedTree()
{
    QCOMPARE(session({"shell", "true"}).status, 0);
    QCOMPARE(QFileInfo(state("/proc")).symLinkTarget(), QStringLiteral("/proc"));

    // Changes made inside the handset stay while the shipped tree stays as it is...
    write(state("/etc/greeting"), "changed inside\n");
    QCOMPARE(session({"shell", "true"}).status, 0);
    QCOMPARE(read(state("/etc/greeting")), "changed inside\n");

    // ...a change of the shipped tree refreshes the copy...
    write(shipped("/etc/greeting"), "shipped again\n");
    QCOMPARE(session({"shell", "true"}).status, 0);
    QCOMPARE(read(state("/etc/greeting")), "shipped again\n");

    // ...and reset restores it.
    write(state("/etc/greeting"), "changed inside\n");
    write(state("/etc/extra"), "made inside\n");
    QCOMPARE(session({"reset"}).status, 0);
    QCOMPARE(read(state("/etc/greeting")), "shipped again\n");
    QVERIFY(!QFileInfo::exists(state("/etc/extra")));
}

// The copy is refreshed by what the shipped tree holds, not by its files' times: a change that
// puts the times back is seen, a file touched and left as it was is no change.
void TestSession::everyChangeOfTheShippedTreeIsSeen_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("timeKept");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QByteArray>("seen");
    QTest::newRow("same size, time put back")
        << QByteArray("SHIPPED\n") << true << false << QByteArray("SHIPPED\n");
    QTest::newRow("made executable, time put back")
        << QByteArray("shipped\n") << true << true << QByteArray("shipped\n");
    QTest::newRow("touched, left as it was")
        << QByteArray("shipped\n") << false << false << QByteArray("changed inside\n");
}

void TestSession::everyChangeOfTheShippedTreeIsSeen()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, timeKept);
    QFETCH(bool, executable);
    QFETCH(QByteArray, seen);
    // A time of whole seconds, which a file's time can be put back to exactly.
    const QString greeting = shipped("/etc/greeting");
    const QDateTime shippedAt = QDateTime::fromSecsSinceEpoch(1700000000);
    const auto setTime = [&](const QDateTime &time) {
        QFile file(greeting);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFile::FileModificationTime));
    };
    setTime(shippedAt);
    QCOMPARE(session({"shell", "true"}).status, 0);
    write(state("/etc/greeting"), "changed inside\n");

    write(greeting, content);
    if (executable)
        QVERIFY(QFile::setPermissions(greeting, QFile::permissions(greeting) | QFile::ExeOwner));
    setTime(timeKept ? shippedAt : shippedAt.addSecs(60));
    QCOMPARE(session({"shell", "true"}).status, 0);
    QCOMPARE(read(state("/etc/greeting")), seen);
    QCOMPARE(QFileInfo(state("/etc/greeting")).isExecutable(), executable);
    // And again, from the stamp the last session left.
    write(state("/etc/greeting"), "changed inside\n");
    QCOMPARE(session({"shell", "true"}).status, 0);
    QCOMPARE(read(state("/etc/greeting")), "changed inside\n");
}

void TestSession::resetLeavesForeignTreesAlone()
{
    // A state folder whose root the script did not make.
    write(state("/precious"), "keep\n");
    QVERIFY(session({"reset"}).status != 0);
    QCOMPARE(read(state("/precious")), "keep\n");
}

void TestSession::sessionLastsWhileLaunchedProgramsRun()
{
    const char id[] = "{8d6a1f2e-3b4c-4d5e-8f60-718293a4b5c6}";
    write(shipped("/usr/data_resource/preloadapps/SysRegistry"),
          QByteArray("[Filer]\nAppID = ") + id +
              "\nExec = filer\nDirectory = /usr/SYSqtapp/filer\n");
    // Outlives the command that asks for it, then leaves a mark in its own folder.
    writeProgram(build("/apps/filer/filer"), "sleep 1\necho finished > ran\n");

    const Result result = session(
        {"shell", "qcop", "send", "/AM/Launcher", "launchApp4NoLockCheck", QString("uuid:") + id});
    QCOMPARE(result.status, 0);
    // Found at its registry folder, which links to the build.
    QCOMPARE(read(state("/usr/SYSqtapp/filer/ran")), "finished\n");
}

void TestSession::sessionHasAPrivateRuntimeFolder()
{
    const Result result = session(
        {"shell", "sh", "-c", "stat -c %a \"$XDG_RUNTIME_DIR\"; echo \"$XDG_RUNTIME_DIR\""});
    QCOMPARE(result.status, 0);
    const QList<QByteArray> lines = result.out.split('\n');
    QCOMPARE(lines.value(0), "700");
    QVERIFY(lines.value(1).startsWith(temp->path().toUtf8()));
    // Removed when the session ends.
    QVERIFY(!QFileInfo::exists(QString::fromUtf8(lines.value(1))));
}

void TestSession::headlessShellHasAScreen()
{
    // The handset's screen, for the shell's own commands...
    const Result direct = session({"shell", "xdotool", "getdisplaygeometry"});
    QCOMPARE(direct.out, "320 240\n");
    QCOMPARE(direct.status, 0);

    // ...and for the programs it asks the services for.
    const char id[] = "{5b0c2d4e-6f70-4182-93a4-b5c6d7e8f901}";
    write(shipped("/usr/data_resource/preloadapps/SysRegistry"),
          QByteArray("[Corvid]\nAppID = ") + id +
              "\nExec = corvid\nDirectory = /usr/SYSqtapp/corvid\n");
    writeProgram(build("/apps/corvid/corvid"), "xdotool getdisplaygeometry > screen 2>&1\n");
    const Result launched = session(
        {"shell", "qcop", "send", "/AM/Launcher", "launchApp4NoLockCheck", QString("uuid:") + id});
    QCOMPARE(launched.status, 0);
    QCOMPARE(read(state("/usr/SYSqtapp/corvid/screen")), "320 240\n");
}

void TestSession::anotherTerminalReachesTheSession()
{
    QProcess *script = holdSession(scratch("seen"));
    QByteArray printed;
    QTRY_VERIFY_WITH_TIMEOUT((printed += script->readAllStandardError()).contains("export PATH"),
                             30000);
    QProcess terminal;
    startTerminal(terminal, printed,
                  "qcop registered EZX/System && xdotool getdisplaygeometry && "
                  "cat \"$EZX_ROOT/etc/greeting\"");
    QVERIFY(terminal.waitForFinished(30000));
    QCOMPARE(terminal.readAllStandardOutput(), "yes\n320 240\nshipped\n");
    QCOMPARE(terminal.exitCode(), 0);
}

void TestSession::sessionsKeepTheirOwnRunFiles()
{
    holdSession(scratch("first"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(scratch("first")), 30000);
    holdSession(scratch("second"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(scratch("second")), 30000);

    const QList<QByteArray> first = read(scratch("first")).split('\n');
    const QList<QByteArray> second = read(scratch("second")).split('\n');
    QVERIFY(!first.value(0).isEmpty());
    QVERIFY(first.value(0) != second.value(0));
    QVERIFY(first.value(1) != second.value(1));
    // The second session left the first one's cookie alone: its screen still takes it.
    QProcess terminal;
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("XAUTHORITY", QString::fromUtf8(first.value(0)));
    env.insert("DISPLAY", QString::fromUtf8(first.value(1)));
    terminal.setProcessEnvironment(env);
    terminal.start("xdotool", {"getdisplaygeometry"});
    QVERIFY(terminal.waitForFinished(30000));
    QCOMPARE(terminal.readAllStandardOutput(), "320 240\n");

    // Each takes its files away when it ends...
    endHeldSessions();
    const QDir runs(temp->path() + "/state/run");
    QCOMPARE(runs.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // ...and the next session those of a session that was killed.
    write(runs.filePath("4000000/xauthority"), "left behind\n");
    QCOMPARE(session({"shell", "true"}).status, 0);
    QCOMPARE(runs.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestSession::resetRefusesWhileASessionRuns()
{
    holdSession(scratch("seen"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(scratch("seen")), 30000);
    write(state("/etc/greeting"), "changed inside\n");

    const Result refused = session({"reset"});
    QVERIFY(refused.status != 0);
    QVERIFY2(refused.err.contains("a session runs"), refused.err.constData());
    QCOMPARE(read(state("/etc/greeting")), "changed inside\n");
    // The session's own files are still there.
    QVERIFY(QFileInfo::exists(QString::fromUtf8(read(scratch("seen")).split('\n').value(0))));

    endHeldSessions();
    QCOMPARE(session({"reset"}).status, 0);
    QCOMPARE(read(state("/etc/greeting")), "shipped\n");
}

void TestSession::shotsLeaveTheBuildUntouched()
{
    // Records what it would run in its own folder, as the power menu does.
    writeProgram(build("/apps/powermenu/powermenu"),
                 "echo 'would run ./item1.sh' >> powermenu-actions.log\n"
                 "echo picture > \"$HANDSET_SHOTS/powermenu-$HANDSET_SHOT_LABEL.png\"\n");
    const QString pictures = scratch("pictures");
    const Result result = session({"shots", pictures});
    QCOMPARE(result.status, 0);
    QVERIFY(QFileInfo::exists(pictures + "/powermenu-press.png"));
    QCOMPARE(QDir(build("/apps/powermenu")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"powermenu"});
}

void TestSession::programsAppearAtTheirHandsetPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("handsetPath");
    QTest::addColumn<bool>("withItsFolder");
    QTest::newRow("task manager") << "kestrel"
                                  << "/usr/SYSqtapp/kestrel/kestrel" << true;
    QTest::newRow("power menu") << "powermenu"
                                << "/usr/SYSqtapp/powermenu/powermenu" << true;
    QTest::newRow("java vm") << "kvm"
                             << "/usr/SYSjava/kvm" << false;
    QTest::newRow("idle screen") << "phone"
                                 << "/usr/SYSqtapp/phone/phone" << true;
    QTest::newRow("media player") << "flowplayer"
                                  << "/usr/SYSqtapp/flowplayer/flowplayer" << true;
    QTest::newRow("windowless") << "alarmd"
                                << "/ezxlocal/download/mystuff/alarmd/alarmd" << true;
}

void TestSession::programsAppearAtTheirHandsetPaths()
{
    QFETCH(QString, name);
    QFETCH(QString, handsetPath);
    QFETCH(bool, withItsFolder);
    const QString built = build("/apps/" + name + "/" + name);
    writeProgram(built, "exit 0\n");
    write(build("/apps/" + name + "/own.txt"), "own\n");

    QCOMPARE(session({"shell", "true"}).status, 0);
    const QFileInfo linked(state(handsetPath));
    QVERIFY(linked.isExecutable());
    QCOMPARE(linked.canonicalFilePath(), QFileInfo(built).canonicalFilePath());
    const QString beside = QFileInfo(state(handsetPath)).absolutePath() + "/own.txt";
    QCOMPARE(QFileInfo::exists(beside), withItsFolder);
}

// The programs of a handset in use run with every session, so that the task manager has
// every kind of row to show.
void TestSession::handsetProgramsRunWithTheSession_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("handsetPath");
    QTest::addColumn<QStringList>("mode");
    QTest::newRow("idle screen") << "phone"
                                 << "/usr/SYSqtapp/phone/phone" << QStringList{"shell"};
    QTest::newRow("media player") << "flowplayer"
                                  << "/usr/SYSqtapp/flowplayer/flowplayer" << QStringList{"shell"};
    QTest::newRow("program without a window")
        << "alarmd"
        << "/ezxlocal/download/mystuff/alarmd/alarmd" << QStringList{"shell"};
    QTest::newRow("program without a window in the shots session")
        << "alarmd"
        << "/ezxlocal/download/mystuff/alarmd/alarmd" << QStringList{"shots"};
}

void TestSession::handsetProgramsRunWithTheSession()
{
    QFETCH(QString, name);
    QFETCH(QString, handsetPath);
    QFETCH(QStringList, mode);
    // Shows where it was started from and on which screen, and marks its end.
    writeProgram(build("/apps/" + name + "/" + name),
                 "trap 'echo ended > ended; exit 0' TERM\n"
                 "echo \"$0\" > started-as\n"
                 "if [ -n \"$DISPLAY\" ]; then xdotool getdisplaygeometry; else echo "
                 "\"$QT_QPA_PLATFORM\"; fi"
                 " > screen.new 2>&1; mv screen.new screen\n"
                 "while :; do sleep 0.05; done\n");
    const bool shots = mode.first() == "shots";
    const QString waitForScreen = "until [ -e \"$EZX_ROOT" + QFileInfo(handsetPath).path() +
                                  "/screen\" ]; do sleep 0.05; done";
    // A shots session ends once its shots are taken: a shot waits for the program.
    if (shots)
        writeProgram(build("/apps/powermenu/powermenu"), waitForScreen.toUtf8() + "\n");
    const Result result =
        session(shots ? mode + QStringList{scratch("pictures")}
                      : mode + QStringList{"timeout", "30", "sh", "-c", waitForScreen});
    QCOMPARE(result.status, 0);
    const QString folder = build("/apps/" + name);
    QCOMPARE(read(folder + "/screen"), shots ? "offscreen\n" : "320 240\n");
    // The shots session runs on a tree of its own.
    if (shots)
        QVERIFY(read(folder + "/started-as").endsWith(handsetPath.toUtf8() + '\n'));
    else
        QCOMPARE(read(folder + "/started-as"), state(handsetPath).toUtf8() + '\n');
    QCOMPARE(read(folder + "/ended"), "ended\n");
}

void TestSession::aMidletRunsWithTheSession()
{
    // A phone registry whose first Java application is MIDlet 00007, after a native one: records
    // of 23 lines, the number in characters 10 to 14 of the tenth.
    const auto record = [](const QByteArray &id, const QByteArray &type) {
        QByteArray lines = "[" + id + "]\nName = Snake\nAppID = " + id + "\nAppType = " + type +
                           "\nExec = Snake\nDirectory = /mmc/movinand1/.system/java/00007\n"
                           "SimpleIcon = i\nIcon = i\nBigIcon = i\nMIDletNo=00007\n";
        for (int line = 11; line <= 23; ++line)
            lines += "Key" + QByteArray::number(line) + " = v\n";
        return lines;
    };
    write(shipped("/ezxlocal/download/appwrite/am/InstalledDB"),
          record("{0b1c2d3e-4f50-4617-8293-a4b5c6d7e8f9}", "0") +
              record("{7a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}", "1"));
    QVERIFY(QDir().mkpath(shipped("/mmc/movinand1/.system/java/00007")));
    // Records its arguments, runs until it is ended, and marks its end.
    writeProgram(build("/apps/kvm/kvm"),
                 "trap 'echo ended > \"$EZX_ROOT/midlet-ended\"; exit 0' TERM\n"
                 "echo \"$@\" > \"$EZX_ROOT/midlet\"\n"
                 "while :; do sleep 0.05; done\n");

    // The session waits for the programs that the services start, not for its own MIDlet.
    const Result result = session(
        {"shell", "timeout", "30", "sh", "-c",
         "until [ -s \"$EZX_ROOT/midlet\" ]; do sleep 0.05; done; cat \"$EZX_ROOT/midlet\""});
    QCOMPARE(result.out, "-launch 00007\n");
    QCOMPARE(result.status, 0);
    QCOMPARE(read(state("/midlet-ended")), "ended\n");
}

// Links of the shipped tree point inside it, so that its copy is a tree of its own; "proc" is
// the one way out, to the host's process table.
void TestSession::sampleTreeLinksStayInside()
{
    const QString tree = QStringLiteral(HANDSET_SOURCE_DIR "/data/handset");
    QDirIterator it(tree, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    bool sawProc = false;
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isSymLink())
            continue;
        char target[4096];
        const ssize_t length =
            ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
        QVERIFY(length > 0);
        const QString link = QFile::decodeName(QByteArray(target, int(length)));
        if (path == tree + "/proc") {
            QCOMPARE(link, QStringLiteral("/proc"));
            sawProc = true;
            continue;
        }
        QVERIFY2(!link.startsWith('/'), qPrintable(path + " -> " + link));
        const QString resolved = QDir::cleanPath(it.fileInfo().absolutePath() + "/" + link);
        QVERIFY2(resolved.startsWith(tree + "/"), qPrintable(path + " -> " + link));
    }
    QVERIFY(sawProc);
}

// The task manager in a session lists the handset's processes and no other: a program in a user
// program folder that runs outside the handset is not among its rows.
void TestSession::taskListShowsOnlyTheHandsetsProcesses()
{
    const QString sleep = QStandardPaths::findExecutable("sleep");
    const QString outsider = scratch("download/mystuff/outsider/outsider");
    const QString insider = shipped("/ezxlocal/download/mystuff/insider/insider");
    for (const QString &copy : {outsider, insider}) {
        QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
        QVERIFY(QFile::copy(sleep, copy));
    }
    QProcess outside;
    outside.start(outsider, {"600"});
    QVERIFY(outside.waitForStarted());

    // From a file: a command line that holds the insider's path would be listed too.
    write(scratch("list-tasks"), "\"$EZX_ROOT/ezxlocal/download/mystuff/insider/insider\" 600 &\n"
                                 "until grep -q insider /proc/$!/cmdline; do sleep 0.01; done\n"
                                 "QT_QPA_PLATFORM=offscreen " HANDSET_BINARY_DIR
                                 "/tests/session_tasklist | grep '^row: '\n"
                                 "kill $!\n");
    const Result result = session({"shell", "sh", scratch("list-tasks")});
    outside.kill();
    outside.waitForFinished();
    if (result.err.contains("the kernel gives no PID namespace here"))
        QSKIP("the kernel gives this machine's sessions no PID namespace: they see every process");
    QCOMPARE(result.out, "row: insider\n");
    QCOMPARE(result.status, 0);
}

// Where the kernel gives no namespaces, the session says so in one line and runs as it is,
// beside every process of the machine: this test among them.
void TestSession::withoutNamespacesTheSessionSaysSoAndRuns()
{
    writeProgram(scratch("refusing/unshare"),
                 "echo 'unshare: Operation not permitted' >&2\nexit 1\n");
    pathBefore = scratch("refusing");
    const Result result = session(
        {"shell", "cat", QString("/proc/%1/cmdline").arg(QCoreApplication::applicationPid())});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.err.startsWith("handset: the kernel gives no PID namespace here; the "
                                   "simulated handset sees every process of this machine\n"),
             result.err.constData());
    // Under emulation the kernel's command line of this test starts with the emulator's.
    const QByteArray own = read(QStringLiteral("/proc/self/cmdline"));
    QVERIFY2(underEmulation() ? result.out.endsWith(own) : result.out == own,
             result.out.constData());
}

// What a session's programs of a handset in use print goes to standard error: standard output is
// the program's or the command's own.
void TestSession::standardOutputIsTheProgramsOwn_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a shell command") << QStringList{"shell", "echo", "hi"};
    QTest::newRow("a program") << QStringList{"run", "kestrel"};
}

void TestSession::standardOutputIsTheProgramsOwn()
{
    QFETCH(QStringList, arguments);
    writeProgram(build("/apps/alarmd/alarmd"),
                 "trap 'echo alarmd ended; exit 0' TERM\necho alarmd runs\n"
                 "while :; do sleep 0.05; done\n");
    writeProgram(build("/apps/kestrel/kestrel"), "echo hi\n");
    const Result result = session(arguments);
    QCOMPARE(result.out, "hi\n");
    QCOMPARE(result.status, 0);
    QVERIFY2(result.err.contains("alarmd runs\n") && result.err.contains("alarmd ended\n"),
             result.err.constData());
}

// A session is a handset that is on: after its program ends (as the task manager does after
// Show), the idle screen stays up and its Tasks key starts the task manager again; Ctrl-C ends
// the session, programs before the screen, without a word from them.
void TestSession::handsetStaysOnUntilCtrlC()
{
    write(shipped("/usr/data_resource/preloadapps/SysRegistry"),
          "[Kestrel]\nAppID = {0f5304af-b4a9-49b0-b56d-edefde34bcb6}\nExec = kestrel\n"
          "Directory = /usr/SYSqtapp/kestrel\n");
    // Each start leaves a line; it ends at once.
    writeProgram(build("/apps/kestrel/kestrel"), "echo started >> starts\n");
    QVERIFY(QFile::link(qEnvironmentVariable("HANDSET_APPS_DIR") + "/phone", build("/apps/phone")));

    QProcess script;
    start(script, {"run", "kestrel"});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += script.readAllStandardError()).contains("export PATH"),
                             30000);
    QTRY_COMPARE_WITH_TIMEOUT(read(build("/apps/kestrel/starts")), "started\n", 30000);
    QTRY_VERIFY_WITH_TIMEOUT((said += script.readAllStandardError()).contains("stays on"), 30000);

    // The user presses Tasks (the left soft key) on the idle screen.
    QProcess terminal;
    startTerminal(terminal, said,
                  "idle=$(xdotool search --sync --onlyvisible --classname '^phone$' | head -n 1) "
                  "&& xdotool windowfocus --sync \"$idle\" key F4");
    QVERIFY(terminal.waitForFinished(30000));
    QCOMPARE(terminal.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(read(build("/apps/kestrel/starts")), "started\nstarted\n", 30000);
    QCOMPARE(script.state(), QProcess::Running);

    QVERIFY(::kill(-pid_t(script.processId()), SIGINT) == 0);
    QVERIFY(script.waitForFinished(30000));
    said += script.readAllStandardError();
    QCOMPARE(script.exitStatus(), QProcess::NormalExit);
    QCOMPARE(script.exitCode(), 0);
    QVERIFY2(!said.contains("X11"), said.constData());
    QCOMPARE(QDir(temp->path() + "/state/run").entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

// The shipped sample tree and the built programs of a handset in use, in place of the small
// ones of init().
void TestSession::useTheBuiltHandset()
{
    QCOMPARE(QProcess::execute("cp", {"-a", HANDSET_SOURCE_DIR "/data/handset/.", shipped("")}), 0);
    QVERIFY(QDir(build("/apps")).removeRecursively());
    QVERIFY(QFile::link(qEnvironmentVariable("HANDSET_APPS_DIR"), build("/apps")));
}

// The programs that a session starts carry their handset paths in their command lines, as on a
// device, and not the paths of the host's files.
void TestSession::programsCarryTheirHandsetPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("commandLine");
    QTest::newRow("idle screen") << "phone" << QByteArray("/usr/SYSqtapp/phone/phone");
    QTest::newRow("media player") << "flowplayer"
                                  << QByteArray("/usr/SYSqtapp/flowplayer/flowplayer");
    QTest::newRow("program without a window")
        << "alarmd" << QByteArray("/ezxlocal/download/mystuff/alarmd/alarmd");
}

void TestSession::programsCarryTheirHandsetPaths()
{
    SKIP_WHERE_COMMAND_LINES_ARE_THE_EMULATORS();
    QFETCH(QString, name);
    QFETCH(QByteArray, commandLine);
    useTheBuiltHandset();
    // The session's own child of that name (the session is the command's parent).
    const Result result =
        session({"shell", "sh", "-c",
                 "pid=$(pgrep -P \"$PPID\" -x \"$0\") && tr '\\0' ' ' < /proc/$pid/cmdline", name});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, commandLine + ' ');
}

// What a session says on standard error when nothing goes wrong: how to see its screen and
// reach it, and nothing from the programs of a handset in use.
void TestSession::aSessionSaysOnlyWhatItMust()
{
    useTheBuiltHandset();
    const Result result = session({"shell", "true"});
    QCOMPARE(result.status, 0);
    const QList<QRegularExpression> allowed = {
        QRegularExpression("^handset: no display here: the handset's screen is served by VNC on "
                           "localhost port \\d+$"),
        QRegularExpression(
            "^handset:   connect here with:    vncviewer localhost::\\d+   \\(Debian: "
            "apt-get install tigervnc-viewer\\)$"),
        QRegularExpression("^handset:   or from your machine: ssh -L \\d+:localhost:\\d+ \\S+$"),
        QRegularExpression("^handset:                         then vncviewer localhost::\\d+$"),
        QRegularExpression("^handset: to reach this session from another terminal, paste these "
                           "lines there \\(or source \\S+/env\\):$"),
        QRegularExpression("^export (DISPLAY|XAUTHORITY|DBUS_SESSION_BUS_ADDRESS|EZX_ROOT|PATH)="),
        // Where the kernel gives no namespaces.
        QRegularExpression("^handset: the kernel gives no PID namespace here; the simulated "
                           "handset sees every process of this machine$"),
    };
    for (const QByteArray &line : result.err.split('\n')) {
        if (line.isEmpty())
            continue;
        const QString text = QString::fromUtf8(line);
        const bool expected =
            std::any_of(allowed.begin(), allowed.end(), [&](const QRegularExpression &shape) {
                return shape.match(text).hasMatch();
            });
        QVERIFY2(expected, qPrintable("unexpected: " + text));
    }
    QVERIFY2(result.err.contains("export EZX_ROOT="), result.err.constData());
}

// Without a window manager the program of `run` comes up over the programs of a handset in use,
// the idle screen lowest, and its first scan finds each of them (what the task manager's first
// list shows): a wrapper scans as the task manager does, then runs the built task manager.
void TestSession::theProgramStartsOverTheHandsetInUse()
{
    QCOMPARE(QProcess::execute("cp", {"-a", HANDSET_SOURCE_DIR "/data/handset/.", shipped("")}), 0);
    const QString apps = qEnvironmentVariable("HANDSET_APPS_DIR");
    for (const QString name : {"phone", "flowplayer", "alarmd"})
        QVERIFY(QFile::link(apps + "/" + name, build("/apps/" + name)));
    // The services start the MIDlet's VM only from the session's own program folders.
    QCOMPARE(QProcess::execute("cp", {"-a", apps + "/kvm", build("/apps/kvm")}), 0);
    writeProgram(build("/apps/kestrel/kestrel"),
                 "QT_QPA_PLATFORM=offscreen " HANDSET_BINARY_DIR "/tests/session_tasklist 2>&1 |"
                 " grep '^row: ' | sort > \"$EZX_ROOT/first-list\"\n"
                 "exec " +
                     apps.toUtf8() + "/kestrel/kestrel\n");

    QProcess script;
    start(script, {"run", "kestrel"});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += script.readAllStandardError()).contains("export PATH"),
                             30000);
    // The WM_CLASS names of the windows on the screen, the top one first.
    QProcess terminal;
    startTerminal(terminal, said,
                  "xdotool search --sync --onlyvisible --classname '^kestrel$' >/dev/null || "
                  "exit 1\n"
                  "for w in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do\n"
                  "  xwininfo -id $w | grep -q IsViewable && xprop -id $w WM_CLASS | "
                  "cut -d'\"' -f2\n"
                  "done\n");
    QVERIFY(terminal.waitForFinished(30000));
    QVERIFY(::kill(-pid_t(script.processId()), SIGINT) == 0);
    QVERIFY(script.waitForFinished(30000));
    QCOMPARE(terminal.readAllStandardOutput(), "kestrel\nkvm\nflowplayer\nphone\n");
    if (underEmulation())
        QSKIP("the first list is not comparable under emulation: each process's command line in "
              "/proc starts with the emulator's");
    QCOMPARE(read(state("/first-list")),
             "row: /usr/SYSjava/kvm -launch 00001 \nrow: FLOWPLAYER\nrow: alarmd\n");
}

// HANDSET_DISPLAY names the headless session's display; one that another X server holds, or a
// word that names no display, is refused before anything starts in the handset.
void TestSession::theDisplayCanBeChosen_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QByteArray>("refusal");
    QTest::newRow("a free one") << "" << false << QByteArray();
    QTest::newRow("one another X server holds")
        << "" << true << QByteArray("is taken by another X server");
    QTest::newRow("no display") << "localhost:7" << false
                                << QByteArray("HANDSET_DISPLAY is 'localhost:7', not a display "
                                              "such as :7\n");
}

void TestSession::theDisplayCanBeChosen()
{
    QFETCH(QString, display);
    QFETCH(bool, taken);
    QFETCH(QByteArray, refusal);
    // A number no server holds now, from a range the sessions' own choice (100 to 899) avoids.
    int number = 900 + int(QCoreApplication::applicationPid() % 90);
    while (QFileInfo::exists(QString("/tmp/.X%1-lock").arg(number)) ||
           QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    if (display.isEmpty())
        display = ":" + QString::number(number);
    QProcess other;
    if (taken) {
        other.start("Xvfb", {display, "-nolisten", "tcp", "-auth", scratch("none")});
        QVERIFY(other.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number)),
                                 30000);
    }
    extra.insert("HANDSET_DISPLAY", display);
    const Result result = session({"shell", "sh", "-c", "echo \"$DISPLAY\""});
    if (taken) {
        other.terminate();
        other.waitForFinished();
    }
    if (refusal.isEmpty()) {
        QCOMPARE(result.out, display.toUtf8() + '\n');
        QCOMPARE(result.status, 0);
    } else {
        QVERIFY2(result.err.contains(refusal), result.err.constData());
        QVERIFY(result.status != 0);
        QCOMPARE(result.out, QByteArray());
    }
}

HANDSET_TEST_MAIN(QCoreApplication, TestSession)
#include "test_session.moc"
