#include "handsettest.h"
#include "qcopchannel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The launcher script, run on the test's own bus with a small shipped tree of its own and a
// temporary state folder.
class TestSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void shellRunsInsideTheHandset();
    void shellReturnsTheCommandsStatus();
    void stateFollowsTheShippedTree();
    void resetLeavesForeignTreesAlone();
    void sessionLastsWhileLaunchedProgramsRun();

private:
    struct Result {
        int status;
        QByteArray out;
    };
    Result session(const QStringList &arguments);
    QString shipped(const QString &path) const
    {
        return temp->path() + "/source/data/handset" + path;
    }
    QString state(const QString &path) const { return temp->path() + "/state/root" + path; }
    QString build(const QString &path) const { return temp->path() + "/build" + path; }
    static void write(const QString &path, const QByteArray &content);
    static QByteArray read(const QString &path);

    QTemporaryDir *temp = nullptr;
};

void TestSession::write(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray TestSession::read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void TestSession::init()
{
    temp = new QTemporaryDir;
    QVERIFY(temp->isValid());
    write(shipped("/etc/greeting"), "shipped\n");
    QVERIFY(QFile::link(QStringLiteral("/proc"), shipped("/proc")));
    // A build of the tools only; tests add programs.
    const QString tools = qEnvironmentVariable("HANDSET_TOOLS_DIR");
    QVERIFY(QDir().mkpath(build("/bin")));
    QVERIFY(QFile::link(tools + "/qcop", build("/bin/qcop")));
    QVERIFY(QFile::link(tools + "/handset-services", build("/bin/handset-services")));
}

void TestSession::cleanup()
{
    delete temp;
    temp = nullptr;
}

TestSession::Result TestSession::session(const QStringList &arguments)
{
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HANDSET_SOURCE_DIR", temp->path() + "/source");
    env.insert("HANDSET_BUILD_DIR", build(""));
    env.insert("HANDSET_STATE", temp->path() + "/state");
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(HANDSET_SOURCE_DIR "/tools/launcher/handset-session", arguments);
    script.closeWriteChannel();
    if (!script.waitForFinished(60000))
        return {-1, "(did not end)"};
    return {script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1,
            script.readAllStandardOutput()};
}

void TestSession::shellRunsInsideTheHandset()
{
    const Result result = session({"shell", "sh", "-c",
                                   "qcop registered EZX/System && echo \"$EZX_ROOT\" && "
                                   "cat \"$EZX_ROOT/etc/greeting\""});
    QCOMPARE(result.out, "yes\n" + state("").toUtf8() + "\nshipped\n");
    QCOMPARE(result.status, 0);
    // The services the session started end with it.
    QTRY_VERIFY(!QCopChannel::isRegistered("EZX/System"));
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
    write(build("/apps/filer/filer"), "#!/bin/sh\nsleep 1\necho finished > ran\n");
    QVERIFY(QFile::setPermissions(build("/apps/filer/filer"), QFile::ReadOwner | QFile::ExeOwner));

    const Result result = session(
        {"shell", "qcop", "send", "/AM/Launcher", "launchApp4NoLockCheck", QString("uuid:") + id});
    QCOMPARE(result.status, 0);
    // Found at its registry folder, which links to the build.
    QCOMPARE(read(state("/usr/SYSqtapp/filer/ran")), "finished\n");
}

HANDSET_TEST_MAIN(QCoreApplication, TestSession)
#include "test_session.moc"
