#include "am_launcherclient.h"
#include "handsettest.h"
#include "qcopchannel.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace
{
const QUuid markerId = QUuid::fromString(QStringLiteral("{5e0c6a3e-1d7a-4c55-9a43-0b8d3f7e2c11}"));
const QUuid sleeperId = QUuid::fromString(QStringLiteral("{c3b1d2e4-5f60-4718-8a9b-0c1d2e3f4a5b}"));
const QUuid missingId = QUuid::fromString(QStringLiteral("{0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9}"));
const QUuid plainFileId =
    QUuid::fromString(QStringLiteral("{f1e2d3c4-b5a6-4798-8a7b-6c5d4e3f2a1b}"));
const QUuid unregisteredId =
    QUuid::fromString(QStringLiteral("{77777777-7777-4777-8777-777777777777}"));

// The "program" the fixture registers: it writes its parent's pid, its working folder, its
// own pid and then its arguments, each ended by a NUL, into "$EZX_ROOT/ran".
const char markerScript[] =
    "#!/bin/sh\n"
    "{ printf '%s\\0' \"$PPID\" \"$(pwd -P)\" \"$$\" \"$@\"; } "
    "> \"$EZX_ROOT/ran.tmp\" && mv \"$EZX_ROOT/ran.tmp\" \"$EZX_ROOT/ran\"\n";
// One that stays until it is ended, after writing its pid.
const char sleeperScript[] = "#!/bin/sh\n"
                             "echo $$ > \"$EZX_ROOT/sleeper.tmp\" && "
                             "mv \"$EZX_ROOT/sleeper.tmp\" \"$EZX_ROOT/sleeper\"\n"
                             "exec sleep 60\n";

QByteArray block(const QUuid &id)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << id;
    return data;
}

QByteArray block(qint32 number)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << number;
    return data;
}

QString braced(const QUuid &id)
{
    return id.toString(QUuid::WithBraces);
}
} // namespace

class TestServices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void launchesByAppId_data();
    void launchesByAppId();
    void opensDocumentWithRegisteredApplication_data();
    void opensDocumentWithRegisteredApplication();
    void recordsRequestsThatStartNothing_data();
    void recordsRequestsThatStartNothing();
    void returnToIdleReachesApplications();
    void keepsCpuClockFile();
    void endsItsApplicationsOnTerminate();

private:
    void writeFile(const QString &handsetPath, const QByteArray &content,
                   QFile::Permissions extra = {});
    void registerApp(const QString &registry, const QString &group, const QString &appId,
                     const QString &directory, const QString &exec);
    QList<QStringList> record() const;
    QStringList markerRun() const;
    void expectMarkerStarted(const QString &request, const QString &subject);

    QTemporaryDir *root = nullptr;
    QProcess *services = nullptr;
};

void TestServices::writeFile(const QString &handsetPath, const QByteArray &content,
                             QFile::Permissions extra)
{
    const QString path = root->path() + handsetPath;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(content);
    file.close();
    if (extra)
        QVERIFY(file.setPermissions(file.permissions() | extra));
}

void TestServices::registerApp(const QString &registry, const QString &group, const QString &appId,
                               const QString &directory, const QString &exec)
{
    writeFile(registry, QStringLiteral("[%1]\nName = %1\nAppID = %2\nExec = %3\nDirectory = %4\n\n")
                            .arg(group, appId, exec, directory)
                            .toUtf8());
}

void TestServices::init()
{
    root = new QTemporaryDir;
    QVERIFY(root->isValid());
    const QString sys = QStringLiteral("/usr/data_resource/preloadapps/SysRegistry");
    registerApp(sys, QStringLiteral("Other"), QString(), QStringLiteral("/usr/SYSqtapp/other"),
                QStringLiteral("other"));
    registerApp(sys, QStringLiteral("Missing"), braced(missingId),
                QStringLiteral("/usr/SYSqtapp/gone"), QStringLiteral("gone"));
    registerApp(sys, QStringLiteral("Plain"), braced(plainFileId),
                QStringLiteral("/usr/SYSqtapp/plain"), QStringLiteral("plain"));
    registerApp(sys, QStringLiteral("Sleeper"), braced(sleeperId),
                QStringLiteral("/usr/SYSqtapp/sleeper"), QStringLiteral("sleeper"));
    const auto exe = QFile::ExeOwner | QFile::ExeUser;
    writeFile(QStringLiteral("/usr/SYSqtapp/marker/marker"), markerScript, exe);
    writeFile(QStringLiteral("/usr/SYSqtapp/sleeper/sleeper"), sleeperScript, exe);
    writeFile(QStringLiteral("/usr/SYSqtapp/plain/plain"), markerScript);
    writeFile(QStringLiteral("/usr/data_resource/preloadapps/DocumentTypes"),
              QStringLiteral("[MimeTypes]\ntext/plain = %1\n[Suffixes]\ntxt = %1\nlog = %2\n")
                  .arg(braced(markerId), braced(unregisteredId))
                  .toUtf8());
    writeFile(QStringLiteral("/sys/mpm/op"), "0\n");
}

void TestServices::cleanup()
{
    if (services) {
        services->terminate();
        services->waitForFinished();
        // So that the next test's wait for the services sees the new ones.
        QTRY_VERIFY(!QCopChannel::isRegistered("EZX/System") &&
                    !QCopChannel::isRegistered("/AM/Launcher"));
    }
    delete services;
    services = nullptr;
    delete root;
    root = nullptr;
}

QList<QStringList> TestServices::record() const
{
    QFile file(root->path() + QStringLiteral("/var/log/handset-services.log"));
    QList<QStringList> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd())
        lines << QString::fromUtf8(file.readLine()).chopped(1).split(QLatin1Char('\t'));
    return lines;
}

QStringList TestServices::markerRun() const
{
    QFile file(root->path() + QStringLiteral("/ran"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList fields = QString::fromUtf8(file.readAll()).split(QChar(0));
    fields.removeLast(); // after the last NUL
    return fields;
}

// Starts the services on the test's bus, with the fixture as the handset tree.
#define START_SERVICES()                                                                           \
    do {                                                                                           \
        services = new QProcess;                                                                   \
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();                        \
        env.insert(QStringLiteral("EZX_ROOT"), root->path());                                      \
        services->setProcessEnvironment(env);                                                      \
        services->setProcessChannelMode(QProcess::ForwardedChannels);                              \
        services->start(qEnvironmentVariable("HANDSET_TOOLS_DIR") +                                \
                        QStringLiteral("/handset-services"));                                      \
        QVERIFY(services->waitForStarted());                                                       \
        QTRY_VERIFY(QCopChannel::isRegistered("EZX/System") &&                                     \
                    QCopChannel::isRegistered("/AM/Launcher"));                                    \
    } while (false)

// The marker ran once, as a child of the services, in its own folder; the record shows the
// start and the end, and the ended child is gone (reaped, no zombie left).
void TestServices::expectMarkerStarted(const QString &request, const QString &subject)
{
    QTRY_COMPARE(record().size(), 2);
    const QList<QStringList> lines = record();
    QCOMPARE(lines[0].mid(0, 3), (QStringList{request, subject, QStringLiteral("started")}));
    const QRegularExpression startedDetail(
        QStringLiteral("^/usr/SYSqtapp/marker/marker pid (\\d+)$"));
    const QRegularExpressionMatch started = startedDetail.match(lines[0].value(3));
    QVERIFY2(started.hasMatch(), qPrintable(lines[0].join(QLatin1Char('|'))));
    const QString pid = started.captured(1);
    QCOMPARE(lines[1],
             (QStringList{QStringLiteral("exit"), QStringLiteral("/usr/SYSqtapp/marker/marker"),
                          QStringLiteral("status 0"), QStringLiteral("pid ") + pid}));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + pid));

    const QStringList run = markerRun();
    QVERIFY(run.size() >= 3);
    QCOMPARE(run[0], QString::number(services->processId()));
    QCOMPARE(run[1], QDir(root->path() + QStringLiteral("/usr/SYSqtapp/marker")).canonicalPath());
    QCOMPARE(run[2], pid);
}

void TestServices::launchesByAppId_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("writtenId");
    const QString upper = braced(markerId).toUpper();
    QTest::newRow("system registry")
        << "/usr/data_resource/preloadapps/SysRegistry" << braced(markerId);
    QTest::newRow("installed applications")
        << "/ezxlocal/download/appwrite/am/InstalledDB" << braced(markerId);
    QTest::newRow("card registry, id in capitals")
        << "/mmc/mmca1/.system/java/CardRegistry" << upper;
}

void TestServices::launchesByAppId()
{
    QFETCH(QString, registry);
    QFETCH(QString, writtenId);
    registerApp(registry, QStringLiteral("Marker"), writtenId,
                QStringLiteral("/usr/SYSqtapp/marker"), QStringLiteral("marker"));
    START_SERVICES();

    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(markerId)));
    expectMarkerStarted(QStringLiteral("launchApp4NoLockCheck"), braced(markerId));
    QCOMPARE(markerRun().size(), 3); // no arguments
}

void TestServices::opensDocumentWithRegisteredApplication_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mimeType");
    QTest::newRow("suffix") << "/mmc/mmca1/my notes.txt" << QString();
    QTest::newRow("suffix in capitals") << "/tmp/EXEC_LOG.TXT" << QString();
    QTest::newRow("MIME type, no suffix") << "/mmc/mmca1/README"
                                          << "text/plain";
    QTest::newRow("line break in the name") << "/mmc/mmca1/a\tb\nc.txt" << QString();
}

void TestServices::opensDocumentWithRegisteredApplication()
{
    QFETCH(QString, path);
    QFETCH(QString, mimeType);
    registerApp(QStringLiteral("/usr/data_resource/preloadapps/SysRegistry"),
                QStringLiteral("Marker"), braced(markerId), QStringLiteral("/usr/SYSqtapp/marker"),
                QStringLiteral("marker"));
    START_SERVICES();

    AM_LauncherClient::openDocument(path, mimeType, true);
    QString shown = path;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    expectMarkerStarted(QString::fromLatin1(AM_LauncherClient::openDocumentMessage), shown);
    QCOMPARE(markerRun().mid(3), QStringList{path}); // the handset path, as one argument
}

void TestServices::recordsRequestsThatStartNothing_data()
{
    QTest::addColumn<QCString>("channel");
    QTest::addColumn<QCString>("message");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("expected");

    const QString launch = QStringLiteral("launchApp4NoLockCheck");
    QTest::newRow("unknown AppID")
        << QCString("/AM/Launcher") << QCString("launchApp4NoLockCheck") << block(unregisteredId)
        << QStringList{launch, braced(unregisteredId), "unknown-app", braced(unregisteredId)};
    QTest::newRow("null AppID does not match an entry without one")
        << QCString("/AM/Launcher") << QCString("launchApp4NoLockCheck") << block(QUuid())
        << QStringList{launch, braced(QUuid()), "unknown-app", braced(QUuid())};
    QTest::newRow("program missing")
        << QCString("/AM/Launcher") << QCString("launchApp4NoLockCheck") << block(missingId)
        << QStringList{launch, braced(missingId), "missing-program", "/usr/SYSqtapp/gone/gone"};
    QTest::newRow("program not executable")
        << QCString("/AM/Launcher") << QCString("launchApp4NoLockCheck") << block(plainFileId)
        << QStringList{launch, braced(plainFileId), "missing-program", "/usr/SYSqtapp/plain/plain"};
    QTest::newRow("launch without an AppID")
        << QCString("/AM/Launcher") << QCString("launchApp4NoLockCheck") << QByteArray()
        << QStringList{launch, "", "bad-data"};
    QTest::newRow("return to idle without a number")
        << QCString("EZX/System") << QCString("ReturnToIdle(int)") << QByteArray()
        << QStringList{"ReturnToIdle(int)", "", "bad-data"};
    QTest::newRow("sync mark") << QCString("HANDSET/Services") << QCString("sync(QString)") << [] {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out << QStringLiteral("mark 1");
        return data;
    }() << QStringList{"sync(QString)", "mark 1", "done"};
    QTest::newRow("unknown message")
        << QCString("EZX/System") << QCString("reboot()") << QByteArray()
        << QStringList{"reboot()", "EZX/System", "ignored"};

    const QString open = QString::fromLatin1(AM_LauncherClient::openDocumentMessage);
    auto document = [](const QString &path, const QString &mimeType) {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out << path << mimeType;
        return data;
    };
    QTest::newRow("document type without application")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/mmc/mmca1/song.xyz", QString())
        << QStringList{open, "/mmc/mmca1/song.xyz", "no-application", "xyz"};
    QTest::newRow("document without suffix")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/mmc/mmca1/notes", QString())
        << QStringList{open, "/mmc/mmca1/notes", "no-application"};
    QTest::newRow("document type of an unregistered application")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/tmp/exec.log", QString())
        << QStringList{open, "/tmp/exec.log", "unknown-app", braced(unregisteredId)};
    QTest::newRow("relative document path")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("-rf.txt", QString())
        << QStringList{open, "-rf.txt", "rejected", "not an absolute path"};
}

void TestServices::recordsRequestsThatStartNothing()
{
    QFETCH(QCString, channel);
    QFETCH(QCString, message);
    QFETCH(QByteArray, data);
    QFETCH(QStringList, expected);
    START_SERVICES();

    QVERIFY(QCopChannel::send(channel, message, data));
    QTRY_COMPARE(record().size(), 1);
    QCOMPARE(record().first(), expected);
    QVERIFY(!QFileInfo::exists(root->path() + QStringLiteral("/ran")));
}

void TestServices::returnToIdleReachesApplications()
{
    START_SERVICES();
    QCopChannel application("EZX/Application/4242");
    QCopChannel other("EZX/Applications");
    QSignalSpy received(&application, &QCopChannel::received);
    QTRY_VERIFY(QCopChannel::isRegistered("EZX/Application/4242"));

    QVERIFY(QCopChannel::send("EZX/System", "ReturnToIdle(int)", block(-5001)));
    QVERIFY(received.wait());
    QCOMPARE(received.first().at(0).toByteArray(), QByteArray("returnToIdle(int)"));
    QDataStream in(received.first().at(1).toByteArray());
    qint32 code = 0;
    in >> code;
    QCOMPARE(code, -5001);
    QTRY_COMPARE(record().size(), 1);
    QCOMPARE(record().first(),
             (QStringList{"ReturnToIdle(int)", "-5001", "sent", "EZX/Application/4242"}));
}

void TestServices::keepsCpuClockFile()
{
    const bool hostTells =
        QFileInfo::exists(
            QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq")) ||
        [] {
            QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
            return cpuinfo.open(QIODevice::ReadOnly) && cpuinfo.readAll().contains("cpu MHz");
        }();
    if (!hostTells)
        QSKIP("this host does not tell its CPU clock");
    START_SERVICES();

    auto clock = [this] {
        QFile file(root->path() + QStringLiteral("/sys/mpm/op"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_VERIFY(clock() != "0\n");
    QVERIFY2(QRegularExpression(QStringLiteral("^[1-9]\\d*\\n$"))
                 .match(QString::fromLatin1(clock()))
                 .hasMatch(),
             clock().constData());
}

void TestServices::endsItsApplicationsOnTerminate()
{
    START_SERVICES();
    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(sleeperId)));
    QFile pidFile(root->path() + QStringLiteral("/sleeper"));
    QTRY_VERIFY(pidFile.exists());
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QString pid = QString::fromLatin1(pidFile.readAll().trimmed());
    QVERIFY(QFileInfo::exists(QStringLiteral("/proc/") + pid));

    services->terminate();
    QVERIFY(services->waitForFinished());
    QCOMPARE(services->exitStatus(), QProcess::NormalExit);
    QCOMPARE(services->exitCode(), 0);
    QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + pid));
    QTRY_VERIFY(!QCopChannel::isRegistered("EZX/System"));
}

HANDSET_TEST_MAIN(QCoreApplication, TestServices)
#include "test_services.moc"
