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

private:
    struct Result {
        int status;
        QByteArray err;
    };
    void start(QProcess &handset, const QStringList &arguments);
    Result handset(const QStringList &arguments);
    QString top(const QString &path) const { return temp->path() + path; }
    static void write(const QString &path, const QByteArray &content);

    QTemporaryDir *temp = nullptr;
};

void TestHandsetCommand::write(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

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

void TestHandsetCommand::start(QProcess &handset, const QStringList &arguments)
{
    handset.setProgram(top("/handset"));
    handset.setArguments(arguments);
    handset.setProcessChannelMode(QProcess::SeparateChannels);
    handset.start();
    handset.closeWriteChannel();
}

TestHandsetCommand::Result TestHandsetCommand::handset(const QStringList &arguments)
{
    QProcess process;
    start(process, arguments);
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
    write(top("/kestrel/CMakeLists.txt"), "add_library(kestrel_lib STATIC model.cpp)\n");
    const Result result = handset({program});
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
    other.start("flock", {top("/build/.handset-build.lock"), "sh", "-c", "echo holding; cat"});
    QVERIFY(other.waitForStarted());
    QByteArray held;
    QTRY_VERIFY_WITH_TIMEOUT((held += other.readAllStandardOutput()).contains("holding"), 30000);

    QProcess second;
    start(second, {"build"});
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardError()).contains("waiting for it"),
                             30000);
    QVERIFY(!QFileInfo::exists(top("/build/build.ninja")));

    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(30000));
    QVERIFY(second.waitForFinished(90000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(QFileInfo::exists(top("/build/build.ninja")));
}

HANDSET_TEST_MAIN(QCoreApplication, TestHandsetCommand)
#include "test_handset_command.moc"
