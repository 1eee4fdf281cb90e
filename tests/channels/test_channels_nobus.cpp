#include "handsettest.h"
// Channels without a reachable bus: the programs run on, nothing is registered, sends are lost.

#include "application/zapplication.h"
#include "qcoptool.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace
{

const char deadBus[] = "unix:path=/nonexistent/handset-test-bus";

} // namespace

class TestChannelsNoBus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void applicationRunsWithoutBus()
    {
        // main() pointed the bus address at a dead socket before the application object.
        auto *app = ZApplication::instance();
        QVERIFY(app);
        QVERIFY(!QCopChannel::isRegistered(app->channelName()));
        QVERIFY(QCopChannel::registeredChannels().isEmpty());
        QVERIFY(!QCopChannel::send("test/nobus", "m()"));
        QVERIFY(!QCopChannel::send("test/nobus", "m()", QByteArray("\0\0\0\1", 4)));
        QCopChannel listener("test/nobus");
        QVERIFY(!QCopChannel::isRegistered("test/nobus"));
        // The event loop still runs.
        QTimer::singleShot(0, app, [app] { app->exit_loop(); });
        app->enter_loop();
        QCOMPARE(app->loopLevel(), 0);
    }

    void qcopWithoutBus_data()
    {
        QTest::addColumn<bool>("unset");
        QTest::newRow("dead socket") << false;
        QTest::newRow("no address") << true;
    }
    void qcopWithoutBus()
    {
        QFETCH(bool, unset);
        QTemporaryDir runtimeDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (unset) {
            // Nothing else to find a bus by: no display to start one, no per-user socket.
            env.remove("DBUS_SESSION_BUS_ADDRESS");
            env.remove("DISPLAY");
            env.insert("XDG_RUNTIME_DIR", runtimeDir.path());
        } else {
            env.insert("DBUS_SESSION_BUS_ADDRESS", deadBus);
        }

        const QcopResult registered = runQcop({"registered", "EZX/System"}, env);
        QCOMPARE(registered.exitCode, 1);
        QCOMPARE(registered.out, QByteArray("no\n"));
        QCOMPARE(registered.err.count('\n'), 1);

        for (const QStringList &args :
             {QStringList{"send", "EZX/System", "m()", "int:1"},
              QStringList{"listen", "EZX/System"}, QStringList{"watch", "EZX/System"}}) {
            const QcopResult r = runQcop(args, env);
            QCOMPARE(r.exitCode, 1);
            QVERIFY(r.out.isEmpty());
            QCOMPARE(r.err.count('\n'), 1);
        }
    }
};

int main(int argc, char **argv)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", deadBus);
    EmptyHandsetRoot emptyRoot;
    ZApplication app(argc, argv);
    TestChannelsNoBus test;
    return HandsetTestWiring::run(&test, argc, argv);
}

#include "test_channels_nobus.moc"
