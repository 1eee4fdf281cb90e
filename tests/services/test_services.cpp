/*
 * Runs the real handset-services program as a child process on a throwaway handset tree and talks
 * to it through QCop channels. init() builds the tree, a case adds its registry records,
 * START_SERVICES starts the program, and then a message is sent. The outcome is read back from the
 * tree: the tab-separated log that record() parses, and the "ran" file that the marker script
 * leaves for markerRun(). Records are written before the program starts, and cleanup() waits until
 * its channels are gone, because the next case uses the same bus.
 */
#include "handsettest.h"
#include "platform/am_launcherclient.h"
#include "platform/qcopchannel.h"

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
// The marker's id is not registered by init(): each case that needs it writes the record itself,
// in the registry and with the folder it wants to test.
const QUuid markerId = QUuid::fromString(QStringLiteral("{5e0c6a3e-1d7a-4c55-9a43-0b8d3f7e2c11}"));
const QUuid sleeperId = QUuid::fromString(QStringLiteral("{c3b1d2e4-5f60-4718-8a9b-0c1d2e3f4a5b}"));
const QUuid missingId = QUuid::fromString(QStringLiteral("{0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9}"));
const QUuid plainFileId =
    QUuid::fromString(QStringLiteral("{f1e2d3c4-b5a6-4798-8a7b-6c5d4e3f2a1b}"));
// init() names this id in the DocumentTypes table but registers it nowhere, which gives a document
// type whose application is unknown.
const QUuid unregisteredId =
    QUuid::fromString(QStringLiteral("{77777777-7777-4777-8777-777777777777}"));
// This id and the next are registered in one registry each, outside the system registry, although
// the document table names both. They show that opening a document looks in the system registry
// only.
const QUuid installedOnlyId =
    QUuid::fromString(QStringLiteral("{3d2c1b0a-9f8e-4d7c-8b6a-594837261504}"));
const QUuid cardOnlyId =
    QUuid::fromString(QStringLiteral("{6a5b4c3d-2e1f-4a0b-9c8d-7e6f5a4b3c2d}"));
const QUuid hostileId = QUuid::fromString(QStringLiteral("{9e8d7c6b-5a49-4838-9726-150f1e2d3c4b}"));
const QUuid javaId = QUuid::fromString(QStringLiteral("{4b3a2918-0706-4f5e-8d4c-3b2a19080706}"));

// These are handset paths; writeFile() puts the root of the current tree in front of them.
const char sysRegistry[] = "/usr/data_resource/preloadapps/SysRegistry";
const char installedDB[] = "/ezxlocal/download/appwrite/am/InstalledDB";
const char cardRegistry[] = "/mmc/mmca1/.system/java/CardRegistry";

// The "program" the fixture registers: it writes its parent's pid, its working folder, its
// own pid, the path it was started by and then its arguments, each ended by a NUL, into
// "$EZX_ROOT/ran".
const char markerScript[] =
    "#!/bin/sh\n"
    "{ printf '%s\\0' \"$PPID\" \"$(pwd -P)\" \"$$\" \"$0\" \"$@\"; } "
    "> \"$EZX_ROOT/ran.tmp\" && mv \"$EZX_ROOT/ran.tmp\" \"$EZX_ROOT/ran\"\n";
// One that stays until it is ended, after writing its pid.
const char sleeperScript[] = "#!/bin/sh\n"
                             "echo $$ > \"$EZX_ROOT/sleeper.tmp\" && "
                             "mv \"$EZX_ROOT/sleeper.tmp\" \"$EZX_ROOT/sleeper\"\n"
                             "exec sleep 60\n";

// Writes the id the way QDataStream does, as 16 bytes without a length. Taking the first 8 of
// them, as a malformed row does, therefore gives half an AppID.
QByteArray block(const QUuid &id)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << id;
    return data;
}

// Four bytes, the highest first: -5001 becomes ff ff ec 77.
QByteArray block(qint32 number)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << number;
    return data;
}

// The lower-case form with braces. The log is expected to show ids in this form however the
// registry spells them.
QString braced(const QUuid &id)
{
    return id.toString(QUuid::WithBraces);
}

// A registry record of 23 lines that is also an INI group of a Java application: its tenth
// line carries the MIDlet number in characters 10 to 14.
QByteArray javaRecord(const QString &group, const QUuid &appId, const QByteArray &number,
                      const QString &directory)
{
    QByteArray record = "[" + group.toUtf8() + "]\nName = " + group.toUtf8() +
                        "\nAppID = " + braced(appId).toUtf8() +
                        "\nAppType = 1\nExec = " + group.toUtf8() +
                        "\nDirectory = " + directory.toUtf8() + "\n";
    for (int line = 7; line <= 9; ++line)
        record += "Line" + QByteArray::number(line) + " = x\n";
    // "MIDletNo=" is nine characters long, so the number starts at character 10. Spaces around the
    // equals sign, as on the other lines, would shift it.
    record += "MIDletNo=" + number + "\n";
    for (int line = 11; line <= 23; ++line)
        record += "Line" + QByteArray::number(line) + " = x\n";
    return record;
}

// An omitted type is still written, as a null string, so the block carries both of the fields the
// message needs.
QByteArray documentBlock(const QString &path, const QString &mimeType = QString())
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << path << mimeType;
    return data;
}

// One string alone. It is the whole of a sync mark, but an incomplete block for a document
// request.
QByteArray textBlock(const QString &text)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << text;
    return data;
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
    void secondServicesOnTheBusEnd();
    void startsProgramsByTheirHandsetPath_data();
    void startsProgramsByTheirHandsetPath();
    void startedProgramsCarryTheirHandsetPaths_data();
    void startedProgramsCarryTheirHandsetPaths();
    void launchesJavaApplicationsInTheVm_data();
    void launchesJavaApplicationsInTheVm();
    void refusesRecordsThatLeaveTheHandset_data();
    void refusesRecordsThatLeaveTheHandset();
    void refusesRegistriesOverTheCap_data();
    void refusesRegistriesOverTheCap();
    void recordCannotBeForged_data();
    void recordCannotBeForged();
    void opensDocumentWithRegisteredApplication_data();
    void opensDocumentWithRegisteredApplication();
    void recordsRequestsThatStartNothing_data();
    void recordsRequestsThatStartNothing();
    void malformedBlocksAreRecordedOnceEach_data();
    void malformedBlocksAreRecordedOnceEach();
    void returnToIdleReachesApplications();
    void keepsCpuClockFile();
    void endsItsApplicationsOnTerminate();

private:
    void writeFile(const QString &handsetPath, const QByteArray &content,
                   QFile::Permissions extra = {});
    void registerApp(const QString &registry, const QString &group, const QString &appId,
                     const QString &directory, const QString &exec,
                     const QString &appType = QString());
    void link(const QString &handsetPath, const QString &target);
    QList<QStringList> record() const;
    QStringList markerRun() const;
    void expectMarkerStarted(const QString &request, const QString &subject,
                             const QString &program = QStringLiteral("/usr/SYSqtapp/marker/marker"),
                             const QString &hostFolder = QString());

    // Created by init() and deleted by cleanup(), so every data row gets an empty tree of its own;
    // deleting the object also removes the folder.
    QTemporaryDir *root = nullptr;
    // Host folders outside the handset tree: "host" holds a program that must never start,
    // "programs" is a program folder the handset links in (HANDSET_PROGRAM_DIRS).
    QTemporaryDir *outside = nullptr;
    // Null until START_SERVICES runs. A case can fail or be skipped before that, which is why
    // cleanup() checks it.
    QProcess *services = nullptr;
};

// Creates the missing folders and then adds the content to the end of the file. A failed check
// leaves this helper only: the test counts as failed, but the calling function goes on.
void TestServices::writeFile(const QString &handsetPath, const QByteArray &content,
                             QFile::Permissions extra)
{
    const QString path = root->path() + handsetPath;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    // Appending lets several registerApp() calls build up one registry. A case that needs a
    // registry to itself has to remove the file that init() wrote first.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(content);
    file.close();
    // The extra bits are added to the permissions the file already has, never put in their place.
    if (extra)
        QVERIFY(file.setPermissions(file.permissions() | extra));
}

// Writes one INI group of seven lines: the header, four keys, the AppType line or a blank one, and
// a final blank line. This is much shorter than the 23 lines of javaRecord(), so a registry built
// this way does not consist of whole records.
void TestServices::registerApp(const QString &registry, const QString &group, const QString &appId,
                               const QString &directory, const QString &exec,
                               const QString &appType)
{
    // An empty appType leaves the key out altogether, which is a different case from "AppType =
    // 0"; the card registry rows test both.
    const QString type = appType.isEmpty() ? QString() : QStringLiteral("AppType = ") + appType;
    writeFile(registry,
              QStringLiteral("[%1]\nName = %1\nAppID = %2\nExec = %3\nDirectory = %4\n%5\n\n")
                  .arg(group, appId, exec, directory, type)
                  .toUtf8());
}

// Only the link's own place is mapped below the root. The target is used as given, so it is a path
// on the host.
void TestServices::link(const QString &handsetPath, const QString &target)
{
    const QString path = root->path() + handsetPath;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(QFile::link(target, path));
}

void TestServices::init()
{
    root = new QTemporaryDir;
    QVERIFY(root->isValid());
    const QString sys = QStringLiteral("/usr/data_resource/preloadapps/SysRegistry");
    // This record has an empty AppID, which parses as the null id. A request for the null id must
    // not find it.
    registerApp(sys, QStringLiteral("Other"), QString(), QStringLiteral("/usr/SYSqtapp/other"),
                QStringLiteral("other"));
    // The record is sound but its program is never created. The Plain record below has its file,
    // only without permission to execute it; both have to end as "missing-program".
    registerApp(sys, QStringLiteral("Missing"), braced(missingId),
                QStringLiteral("/usr/SYSqtapp/gone"), QStringLiteral("gone"));
    registerApp(sys, QStringLiteral("Plain"), braced(plainFileId),
                QStringLiteral("/usr/SYSqtapp/plain"), QStringLiteral("plain"));
    registerApp(sys, QStringLiteral("Sleeper"), braced(sleeperId),
                QStringLiteral("/usr/SYSqtapp/sleeper"), QStringLiteral("sleeper"));
    const auto exe = QFile::ExeOwner | QFile::ExeUser;
    writeFile(QStringLiteral("/usr/SYSqtapp/marker/marker"), markerScript, exe);
    writeFile(QStringLiteral("/usr/SYSqtapp/sleeper/sleeper"), sleeperScript, exe);
    // The same script as the marker, written without the execute bits.
    writeFile(QStringLiteral("/usr/SYSqtapp/plain/plain"), markerScript);
    // The suffix table has one entry for each outcome: txt leads to the marker, log to an id that
    // is registered nowhere, inst and card to applications outside the system registry.
    writeFile(QStringLiteral("/usr/data_resource/preloadapps/DocumentTypes"),
              QStringLiteral("[MimeTypes]\ntext/plain = %1\n[Suffixes]\ntxt = %1\nlog = %2\n"
                             "inst = %3\ncard = %4\n")
                  .arg(braced(markerId), braced(unregisteredId), braced(installedOnlyId),
                       braced(cardOnlyId))
                  .toUtf8());
    registerApp(installedDB, QStringLiteral("Installed"), braced(installedOnlyId),
                QStringLiteral("/usr/SYSqtapp/marker"), QStringLiteral("marker"));
    registerApp(cardRegistry, QStringLiteral("Card"), braced(cardOnlyId),
                QStringLiteral("/usr/SYSqtapp/marker"), QStringLiteral("marker"),
                QStringLiteral("1"));
    // A placeholder that the services replace with the clock of the host; keepsCpuClockFile()
    // waits for it to change.
    writeFile(QStringLiteral("/sys/mpm/op"), "0\n");

    // Where hostile records point: a program outside the handset, the tree's link to the
    // host's /proc, a link placed in the tree to /bin and one to a host folder; and a program
    // folder that the handset links in.
    outside = new QTemporaryDir;
    QVERIFY(outside->isValid());
    const QString host = outside->path() + QStringLiteral("/host");
    QVERIFY(QDir().mkpath(host));
    QFile evil(host + QStringLiteral("/evil"));
    QVERIFY(evil.open(QIODevice::WriteOnly));
    // The same script as the marker: if it were ever started it would leave a "ran" file in the
    // tree, and the refusal cases check that there is none.
    evil.write(markerScript);
    evil.close();
    QVERIFY(evil.setPermissions(evil.permissions() | exe));
    link(QStringLiteral("/proc"), QStringLiteral("/proc"));
    link(QStringLiteral("/usr/SYSqtapp/shell"), QStringLiteral("/bin"));
    link(QStringLiteral("/mmc/mmca1/hostlink"), host);
    // An executable program that really exists below /sys, so refusing it has to come from where
    // it lies and not from a missing file.
    writeFile(QStringLiteral("/sys/mpm/marker"), markerScript, exe);
    const QString programs = outside->path() + QStringLiteral("/programs/linked");
    QVERIFY(QDir().mkpath(programs));
    // QFile::copy() carries the permissions over, so the copy can be executed like the marker
    // itself.
    QVERIFY(QFile::copy(root->path() + QStringLiteral("/usr/SYSqtapp/marker/marker"),
                        programs + QStringLiteral("/linked")));
    // This link leads out of the tree just as hostlink does. The difference is that its target
    // lies below the folder START_SERVICES names in HANDSET_PROGRAM_DIRS, which is what allows
    // programs to start from it.
    link(QStringLiteral("/usr/SYSqtapp/linked"), programs);
}

// QTest calls this after a failed or skipped case too, so it must cope with services that were
// never started.
void TestServices::cleanup()
{
    if (services) {
        services->terminate();
        services->waitForFinished();
        // So that the next test's wait for the services sees the new ones.
        QTRY_VERIFY(!QCopChannel::isRegistered("EZX/System") &&
                    !QCopChannel::isRegistered("/AM/Launcher"));
    }
    // The process goes before the folders, so that no running program still uses a tree that is
    // being removed.
    delete services;
    services = nullptr;
    delete root;
    root = nullptr;
    delete outside;
    outside = nullptr;
}

// Reads the whole log afresh on each call and returns one list of fields per line:
// "sync(QString)", "mark 1" and "done" for a sync mark. Before the log exists the result is empty,
// so callers can poll it with the QTRY macros.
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

// The fields are, in order, the parent's pid, the working folder, the marker's own pid, the path
// it was started by, and from index 4 on its arguments. An empty list means that it has not run.
// The script renames a finished file into place, so a half-written run is never read.
QStringList TestServices::markerRun() const
{
    QFile file(root->path() + QStringLiteral("/ran"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    // NUL is the one character an argument cannot contain, so arguments with tabs or line breaks
    // stay in one piece.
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
        env.insert(QStringLiteral("HANDSET_PROGRAM_DIRS"),                                         \
                   QStringLiteral("relative:") + outside->path() + QStringLiteral("/programs"));   \
        services->setProcessEnvironment(env);                                                      \
        services->setProcessChannelMode(QProcess::ForwardedChannels);                              \
        services->start(qEnvironmentVariable("HANDSET_TOOLS_DIR") +                                \
                        QStringLiteral("/handset-services"));                                      \
        QVERIFY(services->waitForStarted());                                                       \
        QTRY_VERIFY(QCopChannel::isRegistered("EZX/System") &&                                     \
                    QCopChannel::isRegistered("/AM/Launcher"));                                    \
    } while (false)

// The marker ran once, as a child of the services, started by its mapped handset path and in
// its own folder (hostFolder, resolved, when given); the record shows the start and the end,
// and the ended child is gone (reaped, no zombie left).
void TestServices::expectMarkerStarted(const QString &request, const QString &subject,
                                       const QString &program, const QString &hostFolder)
{
    // Joins the log for the failure message, with a bar where the file has a tab.
    auto shown = [this] {
        QStringList lines;
        for (const QStringList &line : record())
            lines << line.join(QLatin1Char('|'));
        return lines.join(QLatin1Char('\n'));
    };
    // Exactly two lines are awaited, the start and the end. The script writes its "ran" file
    // before it exits, so that file is complete once the second line is there.
    QTRY_VERIFY2(record().size() == 2, qPrintable(shown()));
    const QList<QStringList> lines = record();
    QCOMPARE(lines[0].mid(0, 3), (QStringList{request, subject, QStringLiteral("started")}));
    // The path is escaped because it becomes part of a pattern. The captured pid then ties
    // together the start line, the exit line and what the marker wrote about itself.
    const QRegularExpression startedDetail(
        QStringLiteral("^") + QRegularExpression::escape(program) + QStringLiteral(" pid (\\d+)$"));
    const QRegularExpressionMatch started = startedDetail.match(lines[0].value(3));
    QVERIFY2(started.hasMatch(), qPrintable(lines[0].join(QLatin1Char('|'))));
    const QString pid = started.captured(1);
    QCOMPARE(lines[1], (QStringList{QStringLiteral("exit"), program, QStringLiteral("status 0"),
                                    QStringLiteral("pid ") + pid}));
    // A child that has ended but was not waited for keeps its entry in /proc, so a missing entry
    // shows that the services collected it.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + pid));

    const QStringList run = markerRun();
    QVERIFY(run.size() >= 4);
    // The parent is the services process itself, so no shell or helper stands between the two.
    QCOMPARE(run[0], QString::number(services->processId()));
    // Without a hostFolder the program's own folder is expected: for /usr/SYSqtapp/marker/marker
    // that is /usr/SYSqtapp/marker below the root.
    const QString folder =
        hostFolder.isEmpty() ? QFileInfo(root->path() + program).path() : hostFolder;
    // The script prints its folder with pwd -P, which resolves links, so the expected folder has
    // to be resolved as well.
    QCOMPARE(run[1], QDir(folder).canonicalPath());
    QCOMPARE(run[2], pid);
    // The path is the handset path below the root, even for a program reached through a link: only
    // the working folder shows up in its resolved form.
    QCOMPARE(run[3], root->path() + program);
}

void TestServices::launchesByAppId_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("writtenId");
    // The message carries the id in binary and the registry carries it as text. An upper-case
    // record must still match, so the comparison has to be by value.
    const QString upper = braced(markerId).toUpper();
    QTest::newRow("system registry")
        << "/usr/data_resource/preloadapps/SysRegistry" << braced(markerId);
    QTest::newRow("installed applications")
        << "/ezxlocal/download/appwrite/am/InstalledDB" << braced(markerId);
    QTest::newRow("installed applications, id in capitals")
        << "/ezxlocal/download/appwrite/am/InstalledDB" << upper;
}

void TestServices::launchesByAppId()
{
    QFETCH(QString, registry);
    QFETCH(QString, writtenId);
    registerApp(registry, QStringLiteral("Marker"), writtenId,
                QStringLiteral("/usr/SYSqtapp/marker"), QStringLiteral("marker"));
    // START_SERVICES is a macro and not a function so that a failed check inside it ends the test
    // that uses it.
    START_SERVICES();

    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(markerId)));
    expectMarkerStarted(QStringLiteral("launchApp4NoLockCheck"), braced(markerId));
    // The four fixed fields and nothing after them.
    QCOMPARE(markerRun().size(), 4); // no arguments
}

// Services started on a bus that others serve end at once with status 3, and the first ones go
// on serving every request once.
void TestServices::secondServicesOnTheBusEnd()
{
    registerApp(sysRegistry, QStringLiteral("Marker"), braced(markerId),
                QStringLiteral("/usr/SYSqtapp/marker"), QStringLiteral("marker"));
    START_SERVICES();
    QProcess second;
    // The same environment and program as the first services, so both use the same handset tree
    // and the same bus.
    second.setProcessEnvironment(services->processEnvironment());
    second.start(services->program());
    QVERIFY(second.waitForFinished(patienceMs()));
    // Looked at before the exit code, which means nothing after a crash.
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 3);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());

    // Sent after the second process has ended. expectMarkerStarted() wants exactly two log lines,
    // so a request served twice, or one no longer served, would show here.
    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(markerId)));
    expectMarkerStarted(QStringLiteral("launchApp4NoLockCheck"), braced(markerId));
}

void TestServices::startsProgramsByTheirHandsetPath_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("hostFolder");
    // START_SERVICES sets HANDSET_PROGRAM_DIRS to "relative:" followed by the programs folder, so
    // the usable entry comes second and has to count despite the relative one before it.
    QTest::newRow("in a program folder the handset links in")
        << "/usr/SYSqtapp/linked"
        << "linked"
        << "/usr/SYSqtapp/linked/linked" << QStringLiteral("/programs/linked");
    // Repeated and trailing slashes are tidied: "/usr//SYSqtapp/marker/" with "marker" becomes
    // /usr/SYSqtapp/marker/marker. The "." and ".." segments are treated differently and get the
    // record refused.
    QTest::newRow("double slashes") << "/usr//SYSqtapp/marker/"
                                    << "marker"
                                    << "/usr/SYSqtapp/marker/marker" << QString();
}

void TestServices::startsProgramsByTheirHandsetPath()
{
    QFETCH(QString, directory);
    QFETCH(QString, exec);
    QFETCH(QString, program);
    QFETCH(QString, hostFolder);
    registerApp(sysRegistry, QStringLiteral("Good"), braced(markerId), directory, exec);
    START_SERVICES();

    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(markerId)));
    // The row gives the folder relative to the outside folder, whose name is known only at run
    // time.
    expectMarkerStarted(QStringLiteral("launchApp4NoLockCheck"), braced(markerId), program,
                        hostFolder.isEmpty() ? QString() : outside->path() + hostFolder);
}

// The command line of a program the services start names it by its handset path, as on a
// device, while the file that runs is the one below the handset root.
void TestServices::startedProgramsCarryTheirHandsetPaths_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QUuid>("appId");
    QTest::addColumn<QByteArray>("commandLine");
    // The kernel's form: each word ended by a NUL.
    const auto words = [](const QByteArrayList &list) { return list.join('\0') + '\0'; };
    // words() joins with NULs and adds one at the end, so two words a and b become a, NUL, b, NUL.
    QTest::newRow("an application")
        << "/usr/SYSqtapp/writer/writer" << markerId << words({"/usr/SYSqtapp/writer/writer"});
    QTest::newRow("a MIDlet in the Java VM")
        << "/usr/SYSjava/kvm" << javaId << words({"/usr/SYSjava/kvm", "-launch", "00042"});
}

void TestServices::startedProgramsCarryTheirHandsetPaths()
{
    QFETCH(QString, program);
    QFETCH(QUuid, appId);
    QFETCH(QByteArray, commandLine);
    // A compiled program stands in for the marker script here. When a script is started the kernel
    // runs its interpreter, and the command line would then begin with the shell and not with the
    // name the services gave.
    QVERIFY(QDir().mkpath(QFileInfo(root->path() + program).path()));
    QVERIFY(QFile::copy(QStringLiteral(HANDSET_BINARY_DIR "/tests/services_cmdlinewriter"),
                        root->path() + program));
    registerApp(sysRegistry, QStringLiteral("Writer"), braced(markerId),
                QStringLiteral("/usr/SYSqtapp/writer"), QStringLiteral("writer"));
    // init() has already put a seven-line group into this file and writeFile() appends. The MIDlet
    // number is found by its place in a 23-line record, so that group would shift it.
    QFile::remove(root->path() + installedDB); // a registry of whole records only
    writeFile(installedDB, javaRecord(QStringLiteral("Game"), javaId, "00042",
                                      QStringLiteral("/mmc/movinand1/.system/java/00042")));
    // The record's Directory becomes the working folder of the VM, so it has to exist before the
    // launch.
    QVERIFY(QDir().mkpath(root->path() + QStringLiteral("/mmc/movinand1/.system/java/00042")));
    START_SERVICES();

    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(appId)));
    QFile written(root->path() + QStringLiteral("/cmdline"));
    // The writer renames its finished file into place, so once the file exists its content is
    // complete.
    QTRY_VERIFY_WITH_TIMEOUT(written.exists(), 20000);
    QVERIFY(written.open(QIODevice::ReadOnly));
    SKIP_WHERE_COMMAND_LINES_ARE_THE_EMULATORS();
    QCOMPARE(written.readAll(), commandLine);
}

void TestServices::launchesJavaApplicationsInTheVm_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QByteArray>("recordsBefore");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("hostFolder");
    const QByteArray other = javaRecord(QStringLiteral("Other"), unregisteredId, "00001",
                                        QStringLiteral("/mmc/mmca1/.system/java_1/00001"));
    QTest::newRow("installed applications, first record")
        << installedDB << QByteArray() << "/mmc/movinand1/.system/java/00042"
        << "/mmc/movinand1/.system/java/00042";
    QTest::newRow("card registry, second record: its number in line 33")
        << cardRegistry << other << "/mmc/mmca1/.system/java_1/00042"
        << "/mmc/mmca1/.system/java_1/00042";
    QTest::newRow("no Directory: in the VM's folder")
        << installedDB << other + other << QString() << "/usr/SYSjava";
}

void TestServices::launchesJavaApplicationsInTheVm()
{
    QFETCH(QString, registry);
    QFETCH(QByteArray, recordsBefore);
    QFETCH(QString, directory);
    QFETCH(QString, hostFolder);
    const auto exe = QFile::ExeOwner | QFile::ExeUser;
    writeFile(QStringLiteral("/usr/SYSjava/kvm"), markerScript, exe);
    QVERIFY(QDir().mkpath(root->path() + hostFolder));
    QFile::remove(root->path() + registry); // a registry of whole records only
    writeFile(registry,
              recordsBefore + javaRecord(QStringLiteral("Game"), javaId, "00042", directory));
    START_SERVICES();

    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(javaId)));
    // The program is the VM although the record's Exec says "Game": for a Java application, Exec
    // does not choose what is started.
    expectMarkerStarted(QStringLiteral("launchApp4NoLockCheck"), braced(javaId),
                        QStringLiteral("/usr/SYSjava/kvm"), root->path() + hostFolder);
    // The arguments follow the four fixed fields. The number is passed as text and keeps its
    // leading zeros.
    QCOMPARE(markerRun().mid(4), (QStringList{QStringLiteral("-launch"), QStringLiteral("00042")}));
}

void TestServices::refusesRecordsThatLeaveTheHandset_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("appType");
    // $ROOT and $OUTSIDE stand for the host paths of the tree and of the outside folder, which
    // are siblings below the same temporary folder ($OUTSIDENAME the outside folder's name).
    const QString up = QStringLiteral("/../$OUTSIDENAME");
    const QString viaProc = QStringLiteral("/proc/self/root");
    QTest::newRow(".. in Directory") << sysRegistry << up + "/host"
                                     << "evil" << QString();
    // The path would lead to the real marker, so this row shows that a ".." segment is refused for
    // itself and not only when it leaves the tree.
    QTest::newRow(".. in Directory, staying inside") << sysRegistry << "/usr/SYSqtapp/x/../marker"
                                                     << "marker" << QString();
    QTest::newRow(". in Directory") << sysRegistry << "/usr/SYSqtapp/./marker"
                                    << "marker" << QString();
    QTest::newRow("Exec climbing out") << sysRegistry << "/usr/SYSqtapp"
                                       << "../../.." + up + "/host/evil" << QString();
    // marker/marker names a program that exists and can be executed; the slash alone is the reason
    // to refuse it, since Exec has to be a plain file name.
    QTest::newRow("Exec with a slash") << installedDB << "/usr/SYSqtapp"
                                       << "marker/marker" << QString();
    QTest::newRow("Exec is ..") << sysRegistry << "/usr/SYSqtapp/marker"
                                << ".." << QString();
    QTest::newRow("empty Exec") << sysRegistry << "/usr/SYSqtapp/marker" << QString() << QString();
    QTest::newRow("relative Directory") << sysRegistry << "usr/SYSqtapp/marker"
                                        << "marker" << QString();
    // Refused for an ordinary application, whereas a Java application without a Directory starts
    // in the VM's folder.
    QTest::newRow("empty Directory") << sysRegistry << QString() << "marker" << QString();
    // The tree's /proc is a link to the host's, and /proc/self/root leads to the root of the
    // host's file system, so the rest of the path is a host path.
    QTest::newRow("through /proc to the host") << sysRegistry << viaProc + "$OUTSIDE/host"
                                               << "evil" << QString();
    // Refused even though the path ends at the marker inside the tree: it takes its way through
    // /proc.
    QTest::newRow("through /proc back into the tree")
        << sysRegistry << viaProc + "$ROOT/usr/SYSqtapp/marker"
        << "marker" << QString();
    QTest::newRow("below /sys") << sysRegistry << "/sys/mpm"
                                << "marker" << QString();
    QTest::newRow("a link placed in the tree to /bin") << sysRegistry << "/usr/SYSqtapp/shell"
                                                       << "sh" << QString();
    // Unlike the "linked" folder, this target is not below a folder named in HANDSET_PROGRAM_DIRS.
    QTest::newRow("a link placed in the tree to a host folder")
        << installedDB << "/mmc/mmca1/hostlink"
        << "evil" << QString();
    // The card registry may only start Java applications. This row and the next name the ordinary
    // marker, which would run if the record were accepted.
    QTest::newRow("a card entry with AppType 0") << cardRegistry << "/usr/SYSqtapp/marker"
                                                 << "marker"
                                                 << "0";
    QTest::newRow("a card entry without AppType") << cardRegistry << "/usr/SYSqtapp/marker"
                                                  << "marker" << QString();
    QTest::newRow("a Java entry whose header begins no record")
        << sysRegistry << "/usr/SYSqtapp/marker"
        << "marker"
        << "1";
}

void TestServices::refusesRecordsThatLeaveTheHandset()
{
    QFETCH(QString, registry);
    QFETCH(QString, directory);
    QFETCH(QString, exec);
    QFETCH(QString, appType);
    // $OUTSIDENAME has to be replaced before $OUTSIDE. The shorter name is the beginning of the
    // longer one, and the other order would leave the outside path with "NAME" stuck to its end.
    for (QString *path : {&directory, &exec}) {
        path->replace(QStringLiteral("$OUTSIDENAME"), QFileInfo(outside->path()).fileName())
            .replace(QStringLiteral("$OUTSIDE"), outside->path())
            .replace(QStringLiteral("$ROOT"), root->path());
    }
    const auto exe = QFile::ExeOwner | QFile::ExeUser;
    // With a VM in place, the row for a Java entry cannot pass merely because kvm is missing.
    writeFile(QStringLiteral("/usr/SYSjava/kvm"), markerScript, exe);
    registerApp(registry, QStringLiteral("Hostile"), braced(hostileId), directory, exec, appType);
    START_SERVICES();

    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(hostileId)));
    QTRY_COMPARE(record().size(), 1);
    const QStringList line = record().first();
    QCOMPARE(line.mid(0, 3), (QStringList{QStringLiteral("launchApp4NoLockCheck"),
                                          braced(hostileId), QStringLiteral("refused")}));
    QVERIFY(!line.value(3).isEmpty()); // the reason
    // Nothing ran, not even later.
    QVERIFY(QCopChannel::send("HANDSET/Services", "sync(QString)", textBlock("after")));
    // The second line is the sync mark, sent after the launch. A marker started meanwhile would
    // have added its own start line to the log.
    QTRY_COMPARE(record().size(), 2);
    QVERIFY(!QFileInfo::exists(root->path() + QStringLiteral("/ran")));
}

// "huge" is the registry that gets padded and "registry" the one that holds the marker's record. A
// registry that is too large must not keep the others from being searched, but when the id is
// found nowhere else the log has to name it as the reason.
void TestServices::refusesRegistriesOverTheCap_data()
{
    QTest::addColumn<QString>("huge");
    QTest::addColumn<QString>("registry");
    QTest::addColumn<bool>("starts");
    QTest::newRow("the registry that holds it") << sysRegistry << sysRegistry << false;
    QTest::newRow("a huge card registry is skipped") << cardRegistry << installedDB << true;
    QTest::newRow("a huge system registry is skipped") << sysRegistry << installedDB << true;
}

void TestServices::refusesRegistriesOverTheCap()
{
    QFETCH(QString, huge);
    QFETCH(QString, registry);
    QFETCH(bool, starts);
    registerApp(registry, QStringLiteral("Marker"), braced(markerId),
                QStringLiteral("/usr/SYSqtapp/marker"), QStringLiteral("marker"));
    // One comment line of 16 MiB and three more bytes, added after the records. The file stays
    // well-formed with the marker's record near its start, so only its size can lead to its being
    // left out.
    writeFile(huge, "# " + QByteArray(16 * 1024 * 1024, 'x') + "\n");
    START_SERVICES();

    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(markerId)));
    const QString launch = QStringLiteral("launchApp4NoLockCheck");
    if (starts) {
        expectMarkerStarted(launch, braced(markerId));
        return;
    }
    QTRY_COMPARE(record().size(), 1);
    // The last field names the registry that was too large, by its handset path.
    QCOMPARE(record().first(),
             (QStringList{launch, braced(markerId), QStringLiteral("registry-too-large"), huge}));
}

void TestServices::recordCannotBeForged_data()
{
    QTest::addColumn<QCString>("channel");
    QTest::addColumn<QCString>("message");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("shown"); // the field as recorded; empty: only the rules apply

    const QCString open(AM_LauncherClient::openDocumentMessage);
    // Every control character turns into one space and the printable rest stays, so both escapes
    // and the bell each leave a blank in the expected text.
    QTest::newRow("escape sequences in a message name")
        << QCString("EZX/System") << QCString("\x1b[2J\x1b]0;owned\x07reboot()") << QByteArray()
        << 0 << " [2J ]0;owned reboot()";
    // The literals are split because a hex escape takes in every hex digit that follows: "\x0bb"
    // would be read as one longer escape.
    QTest::newRow("vertical tab, form feed, carriage return") << QCString("EZX/System")
                                                              << QCString("a\x0b"
                                                                          "b\x0c"
                                                                          "c\rd")
                                                              << QByteArray() << 0 << "a b c d";
    QTest::newRow("line and paragraph separators") << QCString("EZX/System")
                                                   << QCString("a\u2028"
                                                               "b\u2029"
                                                               "c")
                                                   << QByteArray() << 0 << "a b c";
    QTest::newRow("C1 controls") << QCString("EZX/System")
                                 << QCString("\u0085x\u009b"
                                             "31m")
                                 << QByteArray() << 0 << " x 31m";
    // One space for each character, not for each UTF-16 unit. The last one lies beyond the BMP and
    // takes two units, yet it adds a single blank, so the text ends in two.
    QTest::newRow("format characters") << QCString("EZX/System")
                                       << QCString("\u202e"
                                                   "exe.txt\u200b\U000E0041")
                                       << QByteArray() << 0 << " exe.txt  ";
    QTest::newRow("letters beyond the BMP are kept")
        << QCString("EZX/System") << QCString("\U0001F600") << QByteArray() << 0
        << QString::fromUtf8("\U0001F600");
    QTest::newRow("escapes in a document name")
        << QCString("/AM/Launcher") << open
        << documentBlock(QString::fromUtf8("/mmc/mmca1/\x1b[31mred\u2028x\x1b[0m.xyz")) << 1
        << "/mmc/mmca1/ [31mred x [0m.xyz";
    // Half a surrogate pair has no valid UTF-8 form, so it has to be replaced before the line is
    // written.
    QTest::newRow("unpaired surrogate in a sync mark")
        << QCString("HANDSET/Services") << QCString("sync(QString)")
        << textBlock(QString(QChar(0xD800)) + QStringLiteral("x")) << 1 << " x";
    // The expected text is left empty because the field is cut; only the general rules on size and
    // form are checked.
    QTest::newRow("a huge message name")
        << QCString("EZX/System") << QCString(200000, 'A') << QByteArray() << 0 << QString();
    // This letter takes two bytes in UTF-8, so a cut made by counting bytes could fall in the
    // middle of one. The check for valid UTF-8 would notice that.
    QTest::newRow("a huge document name")
        << QCString("/AM/Launcher") << open
        << documentBlock(QStringLiteral("/mmc/mmca1/") + QString(100000, QChar(0x0436)) +
                         QStringLiteral(".xyz"))
        << 1 << QString();
}

void TestServices::recordCannotBeForged()
{
    QFETCH(QCString, channel);
    QFETCH(QCString, message);
    QFETCH(QByteArray, data);
    QFETCH(int, field);
    QFETCH(QString, shown);
    START_SERVICES();

    QVERIFY(QCopChannel::send(channel, message, data));
    QTRY_VERIFY(!record().isEmpty());
    QFile file(root->path() + QStringLiteral("/var/log/handset-services.log"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One request may leave only one line, whatever line breaks its name or data contain.
    QCOMPARE(bytes.count('\n'), 1);
    QVERIFY(bytes.endsWith('\n'));
    // At most 4096 bytes, plus the line break at the end.
    QVERIFY(bytes.size() <= 4096 + 1);
    const QString line = QString::fromUtf8(bytes.chopped(1));
    // Broken bytes decode to a replacement character and would come back as different bytes, so
    // the round trip only works for valid text.
    QCOMPARE(line.toUtf8(), bytes.chopped(1)); // valid UTF-8
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c.isSurrogate()) {
            // A high surrogate has to be followed by its low one. The increment steps over the
            // second half, so the loop does not meet it by itself.
            QVERIFY(c.isHighSurrogate() && line.at(++i).isLowSurrogate());
            continue;
        }
        // The tab is a control character too, but it separates the fields. A tab taken over from
        // the input is caught below by the number of fields.
        const bool separator = c == QLatin1Char('\t');
        QVERIFY2(separator ||
                     (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format &&
                      c.category() != QChar::Separator_Line &&
                      c.category() != QChar::Separator_Paragraph),
                 qPrintable(QString::number(c.unicode(), 16)));
    }
    const QStringList fields = line.split(QLatin1Char('\t'));
    // The request, its subject and the outcome are always there; the detail is optional.
    QVERIFY(fields.size() >= 3 && fields.size() <= 4);
    for (const QString &each : fields)
        QVERIFY(each.size() <= 1024);
    if (!shown.isEmpty())
        QCOMPARE(fields.value(field), shown);
}

// None of these documents is created in the tree. The services choose the program by name or type
// and hand the path on, without needing the file to exist.
void TestServices::opensDocumentWithRegisteredApplication_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("argument");
    QTest::newRow("suffix") << "/mmc/mmca1/my notes.txt" << QString() << "/mmc/mmca1/my notes.txt";
    // The table lists "txt" in lower case: the suffix is matched regardless of case, while the
    // path handed over keeps its capitals.
    QTest::newRow("suffix in capitals") << "/tmp/EXEC_LOG.TXT" << QString() << "/tmp/EXEC_LOG.TXT";
    // With no suffix to go by, the MIME type alone has to find the application.
    QTest::newRow("MIME type, no suffix") << "/mmc/mmca1/README"
                                          << "text/plain"
                                          << "/mmc/mmca1/README";
    QTest::newRow("line break in the name")
        << "/mmc/mmca1/a\tb\nc.txt" << QString() << "/mmc/mmca1/a\tb\nc.txt";
    // The program gets the cleaned path: "x/.." and "." drop out and the double slash becomes one.
    // The log still shows the path as it was sent.
    QTest::newRow("cleaned") << "/mmc//mmca1/x/../y/./my notes.txt" << QString()
                             << "/mmc/mmca1/y/my notes.txt";
}

void TestServices::opensDocumentWithRegisteredApplication()
{
    QFETCH(QString, path);
    QFETCH(QString, mimeType);
    QFETCH(QString, argument);
    registerApp(QStringLiteral("/usr/data_resource/preloadapps/SysRegistry"),
                QStringLiteral("Marker"), braced(markerId), QStringLiteral("/usr/SYSqtapp/marker"),
                QStringLiteral("marker"));
    START_SERVICES();

    AM_LauncherClient::openDocument(path, mimeType, true);
    // A tab or line break in the name becomes a space in the log, because it would otherwise split
    // the line. The program receives the name unchanged.
    QString shown = path;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    expectMarkerStarted(QString::fromLatin1(AM_LauncherClient::openDocumentMessage), shown);
    QCOMPARE(markerRun().mid(4), QStringList{argument}); // the handset path, as one argument
}

// Each row gives the complete log line. The lists are compared whole, so an outcome without a
// detail has to leave three fields and not an empty fourth one.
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
    // init() registers "Other" with an empty AppID, which also parses as the null id; matching the
    // two would start a program nobody asked for.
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
    // For a message the services do not know, the subject is the channel it came in on.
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
    // With neither a suffix nor a type there is nothing to name, so the detail is left out.
    QTest::newRow("document without suffix")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/mmc/mmca1/notes", QString())
        << QStringList{open, "/mmc/mmca1/notes", "no-application"};
    // The table does know "log", but the id it gives is in no registry, so the outcome is
    // "unknown-app" and not "no-application".
    QTest::newRow("document type of an unregistered application")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/tmp/exec.log", QString())
        << QStringList{open, "/tmp/exec.log", "unknown-app", braced(unregisteredId)};
    // The suffix is a registered one, so only the relative path can stop this request. It also
    // keeps a name with a leading dash from reaching a program as its argument.
    QTest::newRow("relative document path")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("-rf.txt", QString())
        << QStringList{open, "-rf.txt", "rejected", "not an absolute path"};
    // The first two ".." use up mmca1 and mmc, and the third climbs above the root, which leaves
    // /../etc/x.txt after cleaning.
    QTest::newRow("document climbing above the root")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/mmc/mmca1/../../../etc/x.txt", QString())
        << QStringList{open, "/mmc/mmca1/../../../etc/x.txt", "rejected",
                       "above the handset root: /../etc/x.txt"};
    QTest::newRow("document through the tree's /proc")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/proc/self/root/etc/x.txt", QString())
        << QStringList{open, "/proc/self/root/etc/x.txt", "rejected",
                       "outside the handset: /proc/self/root/etc/x.txt"};
    // The document does not exist in the host folder. It is rejected all the same, because the
    // folder it would be in resolves to a place outside the tree.
    QTest::newRow("document in a host folder linked into the tree")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/mmc/mmca1/hostlink/evil.txt", QString())
        << QStringList{open, "/mmc/mmca1/hostlink/evil.txt", "rejected",
                       "outside the handset: /mmc/mmca1/hostlink/evil.txt"};
    QTest::newRow("document type of an installed application only")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/mmc/mmca1/a.inst", QString())
        << QStringList{open, "/mmc/mmca1/a.inst", "unknown-app", braced(installedOnlyId)};
    QTest::newRow("document type of a card application only")
        << QCString("/AM/Launcher") << QCString(AM_LauncherClient::openDocumentMessage)
        << document("/mmc/mmca1/a.card", QString())
        << QStringList{open, "/mmc/mmca1/a.card", "unknown-app", braced(cardOnlyId)};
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
    // The marker writes this file whenever it runs, so its absence shows that the request started
    // nothing.
    QVERIFY(!QFileInfo::exists(root->path() + QStringLiteral("/ran")));
}

// Blocks that are not what their message carries: each leaves one "bad-data" line and nothing
// else, and both channels go on serving the well-formed requests after them.
void TestServices::malformedBlocksAreRecordedOnceEach_data()
{
    QTest::addColumn<QCString>("channel");
    QTest::addColumn<QCString>("message");
    QTest::addColumn<QByteArray>("data");
    const QCString system = "EZX/System", launcher = "/AM/Launcher";
    const QCString idle = "ReturnToIdle(int)", launch = "launchApp4NoLockCheck";
    const QCString open = AM_LauncherClient::openDocumentMessage;
    const QByteArray megabyte(1 << 20, '\xff');
    // A text whose length field claims nearly two gigabytes.
    const QByteArray hugeText = QByteArray("\x7f\xff\xff\xfe", 4) + "abcd";

    QTest::newRow("idle without data") << system << idle << QByteArray();
    // Two of the four bytes of the number.
    QTest::newRow("idle with half a number") << system << idle << block(-5001).left(2);
    // Data left over after the expected value counts as an error too: the number itself is
    // complete here, and one byte follows it.
    QTest::newRow("idle with a byte too many") << system << idle << block(-5001) + '\0';
    QTest::newRow("idle in a megabyte") << system << idle << block(-5001) + megabyte;
    QTest::newRow("idle as a text") << system << idle << textBlock(QStringLiteral("-5001"));
    QTest::newRow("launch without data") << launcher << launch << QByteArray();
    QTest::newRow("launch with half an AppID") << launcher << launch << block(markerId).left(8);
    QTest::newRow("launch with a byte too many") << launcher << launch << block(markerId) + '\0';
    QTest::newRow("launch as a text") << launcher << launch << textBlock(braced(markerId));
    // The first 16 bytes could be read as an id; it is the rest of the megabyte that makes the
    // block wrong.
    QTest::newRow("launch in a megabyte") << launcher << launch << megabyte;
    QTest::newRow("document without data") << launcher << open << QByteArray();
    QTest::newRow("document without its type") << launcher << open << textBlock("/mmc/mmca1/a.txt");
    // Where the type should be, the four bytes of the number are read as a length of 7, and
    // nothing follows them.
    QTest::newRow("document and a number")
        << launcher << open << textBlock("/mmc/mmca1/a.txt") + block(7);
    // The length field claims 2147483646 bytes while only four follow. The services must report
    // that without waiting for the rest or running out of memory.
    QTest::newRow("document of a claimed two gigabytes") << launcher << open << hugeText + hugeText;
    QTest::newRow("document in a megabyte")
        << launcher << open << documentBlock(QStringLiteral("/mmc/mmca1/a.txt")) + megabyte;
}

void TestServices::malformedBlocksAreRecordedOnceEach()
{
    QFETCH(QCString, channel);
    QFETCH(QCString, message);
    QFETCH(QByteArray, data);
    START_SERVICES();
    // Sending the block several times shows that each one leaves its own line and that the channel
    // survives all of them.
    const int sent = 3;
    for (int i = 0; i < sent; ++i)
        QVERIFY(QCopChannel::send(channel, message, data));
    // One well-formed request for each channel, whichever of the two received the malformed
    // blocks.
    QVERIFY(QCopChannel::send("EZX/System", "ReturnToIdle(int)", block(-5001)));
    QVERIFY(QCopChannel::send("/AM/Launcher", "launchApp4NoLockCheck", block(unregisteredId)));

    // Three malformed blocks and two good requests give five lines, in the order they were sent.
    QTRY_COMPARE(record().size(), sent + 2);
    const QList<QStringList> lines = record();
    for (int i = 0; i < sent; ++i)
        QCOMPARE(lines[i], (QStringList{QString::fromUtf8(message), "", "bad-data"}));
    // Only three fields are compared, because the fourth names the channels that were reached.
    QCOMPARE(lines[sent].mid(0, 3), (QStringList{"ReturnToIdle(int)", "-5001", "sent"}));
    QCOMPARE(lines[sent + 1], (QStringList{"launchApp4NoLockCheck", braced(unregisteredId),
                                           "unknown-app", braced(unregisteredId)}));
    QVERIFY(!QFileInfo::exists(root->path() + QStringLiteral("/ran")));
}

void TestServices::returnToIdleReachesApplications()
{
    START_SERVICES();
    // The test plays the part of a running application: the services pass the code on to the
    // channel below "EZX/Application/".
    QCopChannel application("EZX/Application/4242");
    // Its name shares the text "EZX/Application" but not the slash after it. It must not receive
    // the message, and the log line checked at the end names only the other channel.
    QCopChannel other("EZX/Applications");
    QSignalSpy received(&application, &QCopChannel::received);
    // The channel has to be known on the bus before the request goes out, or the services would
    // find no application to tell.
    QTRY_VERIFY(QCopChannel::isRegistered("EZX/Application/4242"));

    QVERIFY(QCopChannel::send("EZX/System", "ReturnToIdle(int)", block(-5001)));
    QVERIFY(received.wait());
    // The name sent on begins with a small letter, unlike the request the services received.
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
    // The clock can be taken from the cpufreq file or from a "cpu MHz" line in /proc/cpuinfo. A
    // host that offers neither gives the services nothing to write, so the case is skipped.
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
    // init() wrote "0", so any other content means that the services have been at work.
    QTRY_VERIFY(clock() != "0\n");
    // A whole number above zero, without leading zeros, followed by one line break.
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
    // The script renames its file into place, so the pid is complete as soon as the file exists.
    QTRY_VERIFY(pidFile.exists());
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    // The script ends in exec, which keeps the process and its pid, so the number written by the
    // shell is also that of the sleep that follows.
    const QString pid = QString::fromLatin1(pidFile.readAll().trimmed());
    // The program has to be running at this point, or its absence after the services end would
    // prove nothing.
    QVERIFY(QFileInfo::exists(QStringLiteral("/proc/") + pid));

    services->terminate();
    QVERIFY(services->waitForFinished());
    // The services have to handle the signal and leave in an orderly way; being killed by it would
    // count as a crash exit.
    QCOMPARE(services->exitStatus(), QProcess::NormalExit);
    QCOMPARE(services->exitCode(), 0);
    // The sleep would last a minute, so its early disappearance shows that the services ended it.
    QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + pid));
    QTRY_VERIFY(!QCopChannel::isRegistered("EZX/System"));
}

HANDSET_TEST_MAIN(QCoreApplication, TestServices)
#include "test_services.moc"
