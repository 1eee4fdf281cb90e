/*
 * Runs a copy of the ./handset command as a child process and judges it by its exit status, its
 * standard error and the files it leaves behind. Before a test, init lays out a temporary source
 * tree with the command and the files it reads; cleanup removes it. Tests then add the program
 * folders or CMakeLists.txt they need, start the command through handset, or through start when
 * they must watch it while it runs, and inspect the tree. Where the session itself is not under
 * test, stubSession puts a script in its place that records the arguments it got.
 */
#include "handsettest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The ./handset entry, copied into a small source tree of its own: a project without a
// compiler and with one test, so that its builds and test runs take a moment.
class TestHandsetCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row,
    // so both have to be renamed together.
    void wordsItDoesNotTakeAreRefusedBeforeAnyWork_data();
    void wordsItDoesNotTakeAreRefusedBeforeAnyWork();
    void wordsItTakesReachTheSession_data();
    void wordsItTakesReachTheSession();
    void unwrittenProgramIsReportedBeforeBuilding_data();
    void unwrittenProgramIsReportedBeforeBuilding();
    void testFilterMustSelectATest_data();
    void testFilterMustSelectATest();
    void buildsWaitForEachOther();
    void aSessionBuildsOnlyWhatItRuns();
    void aFailedBuildRunsNothing();
    void testsRunAsManyAtOnceAsTheJobsSay_data();
    void testsRunAsManyAtOnceAsTheJobsSay();

private:
    // The status is the exit code, or -1 when the command crashed, did not start or ran out of
    // time. Standard output is not kept.
    struct Result {
        int status;
        QByteArray err;
    };
    void start(QProcess &handset, const QStringList &arguments,
               const QProcessEnvironment &env = {});
    Result handset(const QStringList &arguments, const QProcessEnvironment &env = {});
    // Joins by plain concatenation, so the path has to begin with a slash; an empty path would
    // give the tree's top folder.
    QString top(const QString &path) const { return temp->path() + path; }
    static void write(const QString &path, const QByteArray &content);
    static QStringList everything(const QString &dir);
    void stubSession();
    QStringList withOutside(const QStringList &words) const;

    // Made by init and deleted by cleanup, so a test or data row does not see files from the one
    // before.
    QTemporaryDir *temp = nullptr;
    // A folder outside the source tree.
    QTemporaryDir *outside = nullptr;
};

void TestHandsetCommand::write(const QString &path, const QByteArray &content)
{
    // Opening a file for writing does not create its folders, so they come first. A failed check
    // here marks the test as failed but returns from this helper only; the caller carries on.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every path below dir, with the size of each file: what a command built or wrote.
QStringList TestHandsetCommand::everything(const QString &dir)
{
    QStringList found;
    // Hidden brings in names that start with a dot, such as the build lock, and System brings in
    // dangling links. Links are listed but not entered, as FollowSymlinks is not set.
    QDirIterator it(dir, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found << path + " " + QString::number(it.fileInfo().size());
    }
    // The iterator promises no order, and two lists taken at different times are compared element
    // by element.
    found.sort();
    return found;
}

void TestHandsetCommand::init()
{
    temp = new QTemporaryDir;
    QVERIFY(temp->isValid());
    outside = new QTemporaryDir;
    QVERIFY(outside->isValid());
    // The copy is what runs, so builds and state go to the temporary tree and the real source tree
    // is only read.
    QVERIFY(QFile::copy(HANDSET_SOURCE_DIR "/handset", top("/handset")));
    QVERIFY(QFile::setPermissions(top("/handset"), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(QFile::copy(HANDSET_SOURCE_DIR "/CMakePresets.json", top("/CMakePresets.json")));
    QVERIFY(QDir().mkpath(top("/tools/launcher")));
    QVERIFY(QFile::copy(HANDSET_SOURCE_DIR "/tools/launcher/programs.list",
                        top("/tools/launcher/programs.list")));
    QVERIFY(QDir().mkpath(top("/tools/arm")));
    QVERIFY(QFile::copy(HANDSET_SOURCE_DIR "/tools/arm/families", top("/tools/arm/families")));
    // The fuzz targets that the refusal for an unknown target lists. They can be empty because
    // that test ends before anything is compiled.
    write(top("/fuzz/zconfig.cpp"), {});
    write(top("/fuzz/proc_stat.cpp"), {});
    // NONE spares CMake the search for a compiler. The target simulated_handset does nothing here
    // but has to exist for a session's build, and the test "passes" is what the filter test
    // selects. Tests that need to observe or break a build overwrite this file.
    write(top("/CMakeLists.txt"), "cmake_minimum_required(VERSION 3.16)\n"
                                  "project(tiny NONE)\n"
                                  "enable_testing()\n"
                                  "add_custom_target(simulated_handset)\n"
                                  "add_test(NAME passes COMMAND ${CMAKE_COMMAND} -E true)\n");
}

void TestHandsetCommand::cleanup()
{
    // Deleting a QTemporaryDir also removes its folder from disk. Qt Test calls this after a
    // failed test too.
    delete temp;
    temp = nullptr;
    delete outside;
    outside = nullptr;
}

// The session itself only says what it was asked, in tools/launcher/handset-session.ran, once
// the build that runs beside it has ended.
void TestHandsetCommand::stubSession()
{
    // HANDSET_BUILT holds the number of an open descriptor; read blocks there until a line or the
    // end of the file arrives, and when the variable is empty the script goes straight on. The
    // last command is the echo, so a read that meets the end of the file does not make the stub
    // fail.
    write(top("/tools/launcher/handset-session"),
          "#!/bin/bash\n[ -z \"$HANDSET_BUILT\" ] || read -r built <&\"$HANDSET_BUILT\"\n"
          "echo \"session $*\" > \"$0.ran\"\n");
    // Files made by write are not executable, and the session has to be started as a program.
    QVERIFY(QFile::setPermissions(top("/tools/launcher/handset-session"),
                                  QFile::ReadOwner | QFile::ExeOwner));
}

// The words, "OUTSIDE" in each standing for the folder outside the source tree.
QStringList TestHandsetCommand::withOutside(const QStringList &words) const
{
    QStringList replaced;
    // replace changes a string in place, so it works on a copy of the word. With outside at
    // /tmp/x, "OUTSIDE/link/new" becomes "/tmp/x/link/new".
    for (const QString &word : words)
        replaced << QString(word).replace(QStringLiteral("OUTSIDE"), outside->path());
    return replaced;
}

void TestHandsetCommand::start(QProcess &handset, const QStringList &arguments,
                               const QProcessEnvironment &env)
{
    // An empty environment means none was given, and the child inherits the test's own. One that
    // is given replaces it whole, so callers begin with a copy of the system environment to keep
    // PATH and the rest.
    if (!env.isEmpty())
        handset.setProcessEnvironment(env);
    handset.setProgram(top("/handset"));
    // Words name folders from the top of the source tree, as when typed there.
    handset.setWorkingDirectory(temp->path());
    handset.setArguments(arguments);
    // Keeps build output on standard output out of the messages, which one test compares to the
    // letter.
    handset.setProcessChannelMode(QProcess::SeparateChannels);
    handset.start();
    // A child that reads its input meets the end of it at once instead of waiting for a terminal.
    handset.closeWriteChannel();
}

TestHandsetCommand::Result TestHandsetCommand::handset(const QStringList &arguments,
                                                       const QProcessEnvironment &env)
{
    QProcess process;
    start(process, arguments, env);
    // Also false when the command could not be started. On a timeout the QProcess destructor kills
    // the child as this returns.
    if (!process.waitForFinished(90000))
        return {-1, "(did not end)"};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

// A word that ./handset or the program does not take is refused in one line, with the status
// of a usage error, before anything is built or written.
void TestHandsetCommand::wordsItDoesNotTakeAreRefusedBeforeAnyWork_data()
{
    // "said" is the middle of the message; the test adds "handset: " before it and the usage hint
    // after it. OUTSIDE may stand in both columns.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("said");
    // The first three rows are one slip away from a real command and get a suggestion: a wrong
    // letter, two letters swapped, one letter missing. The two rows after them are near nothing
    // and get none.
    QTest::newRow("a misspelt program")
        << QStringList{"kestral"} << "no command 'kestral'; did you mean 'kestrel'?";
    QTest::newRow("swapped letters")
        << QStringList{"tset"} << "no command 'tset'; did you mean 'test'?";
    QTest::newRow("one letter short")
        << QStringList{"shel"} << "no command 'shel'; did you mean 'shell'?";
    QTest::newRow("nothing near") << QStringList{"xyzzy"} << "no command 'xyzzy'";
    QTest::newRow("an option") << QStringList{"--sanitize"} << "no command '--sanitize'";
    QTest::newRow("build, an option")
        << QStringList{"build", "--foo"} << "build takes --sanitize or --arch FAMILY, not '--foo'";
    // The option itself is accepted, so the message has to name the word after it.
    QTest::newRow("build, a word after its option")
        << QStringList{"build", "--sanitize", "extra"}
        << "build takes --sanitize or --arch FAMILY, not 'extra'";
    QTest::newRow("build, another processor")
        << QStringList{"build", "--arch", "armv9"} << "--arch takes armhf or armel, not 'armv9'";
    QTest::newRow("reset") << QStringList{"reset", "extra"}
                           << "reset takes no argument, not 'extra'";
    QTest::newRow("help") << QStringList{"help", "me"} << "help takes no argument, not 'me'";
    QTest::newRow("the task manager")
        << QStringList{"kestrel", "--bogus"} << "kestrel takes -daemon, not '--bogus'";
    QTest::newRow("the task manager, after -daemon")
        << QStringList{"kestrel", "-daemon", "-x"} << "kestrel takes -daemon, not '-x'";
    // The test writes no filer folder, so this row also fixes the order of the checks: wrong
    // arguments are reported before a program that is not written yet.
    QTest::newRow("a program that takes none")
        << QStringList{"filer", "-daemon"} << "filer takes no argument, not '-daemon'";
    // The names are listed in sorted order, although init creates zconfig first.
    QTest::newRow("fuzz, no such target")
        << QStringList{"fuzz", "nosuch", "5"}
        << "fuzz: no target 'nosuch'; there are: proc_stat zconfig";
    QTest::newRow("fuzz, no seconds")
        << QStringList{"fuzz", "zconfig", "0"} << "fuzz: SECONDS is a number above 0, not '0'";
    QTest::newRow("shots, no folder")
        << QStringList{"shots"} << "shots takes one folder to write the pictures into";
    QTest::newRow("shots, two folders") << QStringList{"shots", "OUTSIDE/a", "OUTSIDE/b"}
                                        << "shots takes one folder to write the pictures into";
    // The test creates a kestrel folder, so the word names a real place in the source tree; it
    // gets a message of its own rather than the general one of the next row.
    QTest::newRow("shots, a program's name")
        << QStringList{"shots", "kestrel"}
        << "shots: 'kestrel' is the source folder of kestrel, not one for pictures; to see its "
           "screens: ./handset shots /tmp/shots, then open /tmp/shots/kestrel-*.png";
    QTest::newRow("shots, the source tree")
        << QStringList{"shots", "."}
        << "shots: . lies inside the source tree; name a folder outside it (such as /tmp/shots) "
           "or a new one under state/ or build/";
    // The test makes OUTSIDE/link point to the tree's tools folder. The last part, "new", does not
    // exist, so the link has to be resolved for a path that is only partly there. The message
    // still shows the path as it was typed.
    QTest::newRow("shots, a link into the source tree")
        << QStringList{"shots", "OUTSIDE/link/new"}
        << "shots: OUTSIDE/link/new lies inside the source tree; name a folder outside it "
           "(such as /tmp/shots) or a new one under state/ or build/";
    // Folders under build/ are allowed as such; this one is refused for its contents, the kestrel
    // folder that the test puts there.
    QTest::newRow("shots, a build folder's own")
        << QStringList{"shots", "build/apps"}
        << "shots: build/apps holds more than pictures; name a new folder, such as /tmp/shots";
}

void TestHandsetCommand::wordsItDoesNotTakeAreRefusedBeforeAnyWork()
{
    QFETCH(QStringList, words);
    QFETCH(QString, said);
    // Should a refused word reach the session after all, the stub's .ran file would show up in the
    // comparison at the end.
    stubSession();
    write(top("/kestrel/CMakeLists.txt"), "handset_add_program(kestrel SOURCES main.cpp)\n");
    write(top("/build/apps/kestrel/kestrel"), "built\n");
    QVERIFY(QFile::link(top("/tools"), outside->filePath("link")));
    // Taken after the whole setup, so that a difference later comes from the command alone.
    const QStringList before = everything(temp->path());

    const Result result = handset(withOutside(words));
    QCOMPARE(result.status, 2);
    QCOMPARE(QString::fromUtf8(result.err),
             "handset: " + withOutside({said}).first() + " (./handset help shows the usage)\n");
    QCOMPARE(everything(temp->path()), before);
}

// Words it takes get to the session as they were given.
void TestHandsetCommand::wordsItTakesReachTheSession_data()
{
    // "session" is what the stub should record: a program's name gets "run" put before it, while
    // shots is passed on unchanged.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("session");
    QTest::newRow("resident task manager")
        << QStringList{"kestrel", "-daemon"} << "run kestrel -daemon";
    QTest::newRow("shots, outside the tree")
        << QStringList{"shots", "OUTSIDE/shots"} << "shots OUTSIDE/shots";
    // Inside the source tree, but under state/, where a new folder may be made.
    QTest::newRow("shots, a new folder in state")
        << QStringList{"shots", "state/shots"} << "shots state/shots";
    // This folder exists already and holds one picture, written by the test, so it may be used
    // again, unlike build/apps above.
    QTest::newRow("shots, again into a folder of pictures")
        << QStringList{"shots", "build/pictures"} << "shots build/pictures";
}

void TestHandsetCommand::wordsItTakesReachTheSession()
{
    QFETCH(QStringList, words);
    QFETCH(QString, session);
    stubSession();
    write(top("/kestrel/CMakeLists.txt"), "handset_add_program(kestrel SOURCES main.cpp)\n");
    write(top("/build/pictures/kestrel-tasks-01.png"), "picture\n");

    const Result result = handset(withOutside(words));
    QVERIFY2(result.status == 0, result.err.constData());
    QFile ran(top("/tools/launcher/handset-session.ran"));
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(ran.readAll()), "session " + withOutside({session}).first() + "\n");
}

void TestHandsetCommand::unwrittenProgramIsReportedBeforeBuilding_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("no folder yet") << "filer";
    QTest::newRow("only its library yet") << "kestrel";
}

void TestHandsetCommand::unwrittenProgramIsReportedBeforeBuilding()
{
    QFETCH(QString, program);
    // A program counts as written once its CMakeLists.txt has a handset_add_program line. That
    // holds for powermenu, while kestrel has a folder with just a library and filer has no folder.
    write(top("/powermenu/CMakeLists.txt"), "handset_add_program(powermenu SOURCES main.cpp)\n");
    write(top("/kestrel/CMakeLists.txt"), "add_library(kestrel_lib STATIC model.cpp)\n");
    const Result result = handset({program});
    // 1, not the 2 of a usage error: the word is right, but there is nothing to run.
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(program.toUtf8() +
                                 " is not written yet; of kestrel filer corvid powermenu, "
                                 "these exist: powermenu\n"),
             result.err.constData());
    QVERIFY(!QFileInfo::exists(top("/build")));
}

void TestHandsetCommand::testFilterMustSelectATest_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("passes");
    QTest::newRow("selects the test") << "passes" << true;
    // ctest by default ends with status 0 when its filter selects no test, so the command has to
    // turn that case into a failure itself.
    QTest::newRow("selects nothing") << "nosuchtest" << false;
}

void TestHandsetCommand::testFilterMustSelectATest()
{
    QFETCH(QString, filter);
    QFETCH(bool, passes);
    const Result result = handset({"test", "-R", filter});
    QVERIFY2((result.status == 0) == passes, result.err.constData());
}

void TestHandsetCommand::buildsWaitForEachOther()
{
    // Another build holds the build folder.
    QVERIFY(QDir().mkpath(top("/build")));
    QProcess other;
    // flock takes the lock and then runs the shell, so "holding" appears once the lock is held;
    // cat keeps it until its input is closed. The path has to be the lock file that ./handset
    // uses, or the second build would not wait.
    other.start("flock", {top("/build/.handset-build.lock"), "sh", "-c", "echo holding; cat"});
    QVERIFY(other.waitForStarted());
    QByteArray held;
    // The condition is evaluated again and again; each read hands over just the new bytes, so they
    // are collected in case the word arrives in pieces.
    QTRY_VERIFY_WITH_TIMEOUT((held += other.readAllStandardOutput()).contains("holding"), 30000);

    QProcess second;
    start(second, {"build"});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardError()).contains("waiting for it"),
                             30000);
    // CMake writes build.ninja when it configures, so its absence shows that the second build is
    // held back before that step too.
    QVERIFY(!QFileInfo::exists(top("/build/build.ninja")));

    // Ends cat, then the shell, then flock, which releases the lock and lets the second build go
    // on.
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(30000));
    QVERIFY(second.waitForFinished(90000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(QFileInfo::exists(top("/build/build.ninja")));
}

// A program's session builds what the simulated handset runs; the tests are built by the test
// command.
void TestHandsetCommand::aSessionBuildsOnlyWhatItRuns()
{
    // Custom commands run in the build folder, so the marker files land in build/. The tests
    // target is marked ALL: a build without a named target would make tests-built as well, and its
    // absence shows that the session asked for its own target.
    write(top("/CMakeLists.txt"),
          "cmake_minimum_required(VERSION 3.16)\n"
          "project(tiny NONE)\n"
          "enable_testing()\n"
          "add_custom_target(simulated_handset COMMAND ${CMAKE_COMMAND} -E touch handset-built)\n"
          "add_custom_target(tests ALL COMMAND ${CMAKE_COMMAND} -E touch tests-built)\n"
          "add_test(NAME passes COMMAND ${CMAKE_COMMAND} -E true)\n");
    write(top("/kestrel/CMakeLists.txt"), "handset_add_program(kestrel SOURCES main.cpp)\n");
    stubSession();

    const Result session = handset({"kestrel"});
    QCOMPARE(session.status, 0);
    QVERIFY(QFileInfo::exists(top("/build/handset-built")));
    QVERIFY2(!QFileInfo::exists(top("/build/tests-built")), session.err.constData());
    QFile ran(top("/tools/launcher/handset-session.ran"));
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(ran.readAll(), "session run kestrel\n");

    // Runs in the same build folder, where the session has just shown that tests-built was not
    // there.
    QCOMPARE(handset({"test"}).status, 0);
    QVERIFY(QFileInfo::exists(top("/build/tests-built")));
}

// The session starts beside the build; when the build fails, the session ends with its status
// and runs no program.
void TestHandsetCommand::aFailedBuildRunsNothing()
{
    write(top("/CMakeLists.txt"), "cmake_minimum_required(VERSION 3.16)\n"
                                  "project(tiny NONE)\n"
                                  "add_custom_target(simulated_handset COMMAND false)\n");
    write(top("/kestrel/CMakeLists.txt"), "handset_add_program(kestrel SOURCES main.cpp)\n");
    // The real session scripts, not the stub, since their reaction to a failed build is what is
    // tested.
    for (const char *file : {"handset-session", "own-namespaces"}) {
        const QString path = QStringLiteral("/tools/launcher/") + file;
        QVERIFY(QFile::copy(HANDSET_SOURCE_DIR + path, top(path)));
    }
    // Built before: what a session would run, and the tools it needs.
    QVERIFY(QDir().mkpath(top("/build/bin")));
    for (const char *tool : {"qcop", "handset-services", "handset-registry"})
        QVERIFY(QFile::link(qEnvironmentVariable("HANDSET_TOOLS_DIR") + "/" + tool,
                            top("/build/bin/") + tool));
    // Were this older program started, it would leave kestrel.ran beside itself. It is made
    // executable so that a missing mark cannot come from a refused start.
    write(top("/build/apps/kestrel/kestrel"), "#!/bin/sh\necho ran > \"$0.ran\"\n");
    QVERIFY(QFile::setPermissions(top("/build/apps/kestrel/kestrel"),
                                  QFile::ReadOwner | QFile::ExeOwner));
    // The session copies this tree into its state folder; one file is enough for that.
    write(top("/data/handset/etc/greeting"), "shipped\n");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Takes the desktop's display out of the child's environment, so that the result does not
    // depend on where the test runs.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
        env.remove(name);
    const Result result = handset({"kestrel"}, env);
    // ninja prints FAILED for a step that did not succeed. Looking for it tells the broken build
    // from other errors that end with 1.
    QVERIFY2(result.status == 1 && result.err.contains("FAILED"), result.err.constData());
    QVERIFY(!QFileInfo::exists(top("/build/apps/kestrel/kestrel.ran")));
}

// Two tests that each wait for the other pass only when they run at the same time.
void TestHandsetCommand::testsRunAsManyAtOnceAsTheJobsSay_data()
{
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<bool>("pass");
    QTest::newRow("one at a time") << "1" << false;
    QTest::newRow("two at once") << "2" << true;
}

void TestHandsetCommand::testsRunAsManyAtOnceAsTheJobsSay()
{
    QFETCH(QString, jobs);
    QFETCH(bool, pass);
    // meet creates its first file, then looks for the second up to 100 times, 0.1 s apart, so for
    // about 10 s. With one job, whichever test runs first finds no partner and fails after that
    // time, though the other then passes; with two jobs both files appear at once. ctest runs both
    // in the build folder, so they see the same a and b.
    write(top("/meet"), "#!/bin/sh\n: > \"$1\"\n"
                        "for i in $(seq 100); do [ -e \"$2\" ] && exit 0; sleep 0.1; done\n"
                        "exit 1\n");
    QVERIFY(QFile::setPermissions(top("/meet"), QFile::ReadOwner | QFile::ExeOwner));
    write(top("/CMakeLists.txt"), "cmake_minimum_required(VERSION 3.16)\n"
                                  "project(tiny NONE)\n"
                                  "enable_testing()\n"
                                  "add_test(NAME first COMMAND ${CMAKE_SOURCE_DIR}/meet a b)\n"
                                  "add_test(NAME second COMMAND ${CMAKE_SOURCE_DIR}/meet b a)\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HANDSET_JOBS", jobs);
    const Result result = handset({"test"}, env);
    QVERIFY2((result.status == 0) == pass, result.err.constData());
}

HANDSET_TEST_MAIN(QCoreApplication, TestHandsetCommand)
#include "test_handset_command.moc"
