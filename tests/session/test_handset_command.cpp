/*
 * Runs a copy of the handset command as a child process inside a temporary project and judges it
 * by exit status, standard error and the files it leaves behind. Each test, and each row of a
 * data-driven test, gets a fresh tree, so a build folder or marker file found there came from that
 * run. Most tests go through a blocking helper that waits for the command to end; the lock test
 * starts the process itself because it has to look at the command while it is still waiting.
 */
#include "handsettest.h"

#include <QDir>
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

    void misspeltCommandIsNamed_data();
    void misspeltCommandIsNamed();
    void unwrittenProgramIsReportedBeforeBuilding_data();
    void unwrittenProgramIsReportedBeforeBuilding();
    void testFilterMustSelectATest_data();
    void testFilterMustSelectATest();
    void buildsWaitForEachOther();
    void aSessionBuildsOnlyWhatItRuns();
    void testsRunAsManyAtOnceAsTheJobsSay_data();
    void testsRunAsManyAtOnceAsTheJobsSay();

private:
    // The status is the exit code, or -1 after a crash or timeout, so neither can pass for a code
    // the command chose.
    struct Result {
        int status;
        QByteArray err;
    };
    void start(QProcess &handset, const QStringList &arguments,
               const QProcessEnvironment &env = {});
    Result handset(const QStringList &arguments, const QProcessEnvironment &env = {});
    QString top(const QString &path) const { return temp->path() + path; }
    static void write(const QString &path, const QByteArray &content);

    QTemporaryDir *temp = nullptr;
};

// Creates missing parent folders first, so tests can name deep paths directly. The file is closed
// when the function returns, so a process started afterwards reads the full content.
void TestHandsetCommand::write(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Qt Test calls this before every test function and every data row. Tests that need another
// project overwrite the CMakeLists.txt written here.
void TestHandsetCommand::init()
{
    temp = new QTemporaryDir;
    QVERIFY(temp->isValid());
    QVERIFY(QFile::copy(HANDSET_SOURCE_DIR "/handset", top("/handset")));
    QVERIFY(QFile::setPermissions(top("/handset"), QFile::ReadOwner | QFile::ExeOwner));
    write(top("/CMakeLists.txt"), "cmake_minimum_required(VERSION 3.16)\n"
                                  "project(tiny NONE)\n"
                                  "enable_testing()\n"
                                  "add_test(NAME passes COMMAND ${CMAKE_COMMAND} -E true)\n");
}

void TestHandsetCommand::cleanup()
{
    delete temp;
    temp = nullptr;
}

// Returns without waiting, so the caller owns the process and must wait for it. Closing the write
// channel gives the command end of file if it reads standard input, instead of leaving it blocked.
void TestHandsetCommand::start(QProcess &handset, const QStringList &arguments,
                               const QProcessEnvironment &env)
{
    // An environment set on the process replaces the inherited one, so an empty argument is
    // skipped to keep PATH and the rest.
    if (!env.isEmpty())
        handset.setProcessEnvironment(env);
    handset.setProgram(top("/handset"));
    handset.setArguments(arguments);
    handset.setProcessChannelMode(QProcess::SeparateChannels);
    handset.start();
    handset.closeWriteChannel();
}

TestHandsetCommand::Result TestHandsetCommand::handset(const QStringList &arguments,
                                                       const QProcessEnvironment &env)
{
    QProcess process;
    start(process, arguments, env);
    if (!process.waitForFinished(90000))
        return {-1, "(did not end)"};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

void TestHandsetCommand::misspeltCommandIsNamed_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("said");
    QTest::newRow("program") << "kestral"
                             << "no command 'kestral'; did you mean 'kestrel'?";
    QTest::newRow("swapped letters") << "tset"
                                     << "no command 'tset'; did you mean 'test'?";
    QTest::newRow("one letter short") << "shel"
                                      << "no command 'shel'; did you mean 'shell'?";
    // The newline in this row and the next matters: it shows that the message ends there, with no
    // suggestion after the word.
    QTest::newRow("nothing near") << "xyzzy"
                                  << "no command 'xyzzy'\n";
    QTest::newRow("an option") << "--sanitize"
                               << "no command '--sanitize'\n";
}

void TestHandsetCommand::misspeltCommandIsNamed()
{
    QFETCH(QString, word);
    QFETCH(QString, said);
    const Result result = handset({word});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.startsWith("handset: " + said.toUtf8()), result.err.constData());
    QVERIFY(result.err.contains("usage: ./handset"));
    // No build folder means the word was rejected before any build work began.
    QVERIFY(!QFileInfo::exists(top("/build")));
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
    write(top("/powermenu/CMakeLists.txt"), "handset_add_program(powermenu SOURCES main.cpp)\n");
    // This folder has a CMakeLists.txt but only a library in it, so kestrel must be missing from
    // the programs reported as existing. Only powermenu, declared with handset_add_program, is
    // listed.
    write(top("/kestrel/CMakeLists.txt"), "add_library(kestrel_lib STATIC model.cpp)\n");
    const Result result = handset({program});
    // Status 1 sets a known but unwritten program apart from an unknown command, which gives 2.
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
    // The shell runs only once flock has the lock, so "holding" proves that it is taken. Then cat
    // keeps it until its input closes.
    other.start("flock", {top("/build/.handset-build.lock"), "sh", "-c", "echo holding; cat"});
    QVERIFY(other.waitForStarted());
    QByteArray held;
    // Each read empties the channel, so the pieces are added up in case the word arrives split.
    QTRY_VERIFY_WITH_TIMEOUT((held += other.readAllStandardOutput()).contains("holding"), 30000);

    QProcess second;
    start(second, {"build"});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardError()).contains("waiting for it"),
                             30000);
    // CMake writes build.ninja when it configures, so its absence shows that the second build has
    // not got that far.
    QVERIFY(!QFileInfo::exists(top("/build/build.ninja")));

    // End of file stops cat, which ends the shell and releases the lock for the second build.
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
    // The tests target is part of ALL and simulated_handset is not, so a plain default build would
    // leave tests-built and no handset-built. The two marker files thus tell which target was
    // asked for.
    write(top("/CMakeLists.txt"),
          "cmake_minimum_required(VERSION 3.16)\n"
          "project(tiny NONE)\n"
          "enable_testing()\n"
          "add_custom_target(simulated_handset COMMAND ${CMAKE_COMMAND} -E touch handset-built)\n"
          "add_custom_target(tests ALL COMMAND ${CMAKE_COMMAND} -E touch tests-built)\n"
          "add_test(NAME passes COMMAND ${CMAKE_COMMAND} -E true)\n");
    write(top("/kestrel/CMakeLists.txt"), "handset_add_program(kestrel SOURCES main.cpp)\n");
    // The session itself only says that it ran.
    write(top("/tools/launcher/handset-session"), "#!/bin/sh\necho \"session $*\" > \"$0.ran\"\n");
    QVERIFY(QFile::setPermissions(top("/tools/launcher/handset-session"),
                                  QFile::ReadOwner | QFile::ExeOwner));

    const Result session = handset({"kestrel"});
    QCOMPARE(session.status, 0);
    QVERIFY(QFileInfo::exists(top("/build/handset-built")));
    QVERIFY2(!QFileInfo::exists(top("/build/tests-built")), session.err.constData());
    QFile ran(top("/tools/launcher/handset-session.ran"));
    QVERIFY(ran.open(QIODevice::ReadOnly));
    // The script writes its arguments after the word "session", so this checks that "kestrel" was
    // passed on as "run kestrel".
    QCOMPARE(ran.readAll(), "session run kestrel\n");

    QCOMPARE(handset({"test"}).status, 0);
    QVERIFY(QFileInfo::exists(top("/build/tests-built")));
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
    // Creates its first argument as a file, then looks for the second up to 100 times, 0.1 seconds
    // apart. With one job, first makes a and gives up on b after about ten seconds, so the run
    // fails. With two, each finds the other's file.
    write(top("/meet"), "#!/bin/sh\n: > \"$1\"\n"
                        "for i in $(seq 100); do [ -e \"$2\" ] && exit 0; sleep 0.1; done\n"
                        "exit 1\n");
    QVERIFY(QFile::setPermissions(top("/meet"), QFile::ReadOwner | QFile::ExeOwner));
    write(top("/CMakeLists.txt"), "cmake_minimum_required(VERSION 3.16)\n"
                                  "project(tiny NONE)\n"
                                  "enable_testing()\n"
                                  "add_test(NAME first COMMAND ${CMAKE_SOURCE_DIR}/meet a b)\n"
                                  "add_test(NAME second COMMAND ${CMAKE_SOURCE_DIR}/meet b a)\n");
    // Starts from the full system environment because it replaces the inherited one; HANDSET_JOBS
    // alone would leave the command without PATH.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HANDSET_JOBS", jobs);
    const Result result = handset({"test"}, env);
    QVERIFY2((result.status == 0) == pass, result.err.constData());
}

HANDSET_TEST_MAIN(QCoreApplication, TestHandsetCommand)
#include "test_handset_command.moc"
