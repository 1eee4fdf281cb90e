/*
 * Runs the built handset-registry program as a separate process and compares its exit status and
 * standard output with tables of expected results. Each test slot takes its rows from the slot of
 * the same name ending in _data and passes the arguments to run(), which starts the tool from the
 * folder in HANDSET_TOOLS_DIR. firstJavaApp() first writes a registry into a new fixture tree,
 * while paths() compares the printed paths with those this process gets from the platform code.
 */
#include "fixturetree.h"
#include "handsettest.h"
#include "platform/handsetfiles.h"
#include "platform/registries.h"

#include <QProcess>

// handset-registry, the session script's reader: what it prints and its exit status for
// registries as a memory card or a download may leave them.
class TestHandsetRegistry : public QObject
{
    Q_OBJECT

    struct Run {
        // The tool's exit code, or -1 when it could not be started or did not finish in time. No
        // row expects -1, so either case fails the comparison.
        int status;
        QByteArray out;
    };
    static Run run(const QStringList &args)
    {
        QProcess tool;
        tool.start(qEnvironmentVariable("HANDSET_TOOLS_DIR") + "/handset-registry", args);
        if (!tool.waitForFinished(patienceMs()))
            return {-1, {}};
        return {tool.exitCode(), tool.readAllStandardOutput()};
    }

private Q_SLOTS:
    void firstJavaApp_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("the first of two Java applications")
            << QByteArray("[n]\nAppID = {1}\nAppType = 0\n[a]\nAppID = {2}\nAppType = 1\n"
                          "[b]\nAppID = {3}\nAppType = 1\n")
            << 0 << QByteArray("{2}\n");
        QTest::newRow("spaces and CR line ends")
            << QByteArray("[a]\r\n  AppType  =  1  \r\n  AppID =\t{4}\t\r\n") << 0
            << QByteArray("{4}\n");
        QTest::newRow("a Java application without an id is passed by")
            << QByteArray("[a]\nAppType = 1\n[b]\nAppType = 1\nAppID = {5}\n") << 0
            << QByteArray("{5}\n");
        QTest::newRow("no Java application")
            << QByteArray("[a]\nAppID = {1}\nAppType = 2\n") << 1 << QByteArray();
        // 1x must not be read as 1, so this registry counts as having no Java application.
        QTest::newRow("AppType not a number")
            << QByteArray("[a]\nAppID = {1}\nAppType = 1x\n") << 1 << QByteArray();
        QTest::newRow("no registry") << QByteArray() << 1 << QByteArray();
    }
    void firstJavaApp()
    {
        QFETCH(QByteArray, registry);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        FixtureTree tree;
        // An empty column means that no file is written, so the last row tests a missing registry,
        // not an empty one.
        if (!registry.isEmpty())
            tree.write(Registries::installedDB(), registry);
        const Run result = run({"first-java-app", Registries::installedDB()});
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, out);
    }

    void paths_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::newRow("system configuration")
            << QStringList{"path", "system-config"} << 0 << HandsetFiles::systemConfig() + "\n";
        QTest::newRow("installed applications")
            << QStringList{"path", "installed-db"} << 0 << Registries::installedDB() + "\n";
        // Status 2 stands for arguments the tool does not accept, apart from status 1 for finding
        // no application.
        QTest::newRow("unknown name") << QStringList{"path", "../etc"} << 2 << QString();
        QTest::newRow("unknown command") << QStringList{"list", "x"} << 2 << QString();
        QTest::newRow("no arguments") << QStringList{} << 2 << QString();
    }
    void paths()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        const Run result = run(args);
        QCOMPARE(result.status, status);
        QCOMPARE(QString::fromUtf8(result.out), out);
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestHandsetRegistry)
#include "test_handsetregistry.moc"
