/*
 * Starts built programs as child processes, waits for an exact line on standard error, and then
 * checks that the process is still alive. Qt Test runs the check once for each row of the data
 * function.
 */
#include "handsettest.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

// Each program of the suite, started as on a device with an argument it does not take, says
// that it ignores it, and runs on.
class TestProgramArguments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unknownArgumentsAreNamed_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("task manager")
            << "kestrel" << QStringList{"--bogus"}
            << QByteArray("kestrel: ignored the argument '--bogus' (it takes only -daemon)\n");
        QTest::newRow("task manager, resident")
            << "kestrel" << QStringList{"-daemon", "-x"}
            << QByteArray("kestrel: ignored the argument '-x' (it takes only -daemon)\n");
        QTest::newRow("file manager")
            << "filer" << QStringList{"/mmc"}
            << QByteArray("filer: ignored the argument '/mmc' (it takes none)\n");
        QTest::newRow("Java manager")
            << "corvid" << QStringList{"-daemon"}
            << QByteArray("corvid: ignored the argument '-daemon' (it takes none)\n");
        // The escape byte 0x1b must come out as U+FFFD (ef bf bd in UTF-8), so the name cannot
        // send the terminal a control sequence; "[2J" stays as plain text.
        QTest::newRow("power menu, a hostile name")
            << "powermenu" << QStringList{QString::fromUtf8("x\x1b[2Jy")}
            << QByteArray("powermenu: ignored the argument 'x\xef\xbf\xbd[2Jy' (it takes none)\n");
    }
    void unknownArgumentsAreNamed()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, said);
        // For "kestrel" this gives $HANDSET_APPS_DIR/kestrel/kestrel.
        const QString path =
            qEnvironmentVariable("HANDSET_APPS_DIR") + "/" + program + "/" + program;
        QProcess process;
        process.setWorkingDirectory(QFileInfo(path).path());
        process.start(path, arguments);
        QVERIFY(process.waitForStarted());
        QByteArray err;
        // The macro evaluates this again and again, and each read takes only what is new; adding
        // it to err lets a line that arrives in pieces still match.
        QTRY_VERIFY2_WITH_TIMEOUT((err += process.readAllStandardError()).contains(said),
                                  err.constData(), 30000);
        // It runs on, as without the argument: a window of its own, or a resident wait.
        QCOMPARE(process.state(), QProcess::Running);
        // A check that fails earlier returns before this, and QProcess's destructor then kills the
        // program.
        process.kill();
        process.waitForFinished();
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestProgramArguments)
#include "test_program_arguments.moc"
