#include "handsettest.h"
#include "qcopchannel.h"
#include "qcoptool.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDataStream>
#include <QIODevice>
#include <QPointer>
#include <QSignalSpy>
#include <QUuid>

#include <optional>

namespace
{

// A data block as QDataStream writes the values.
template <typename... Values> QByteArray encode(const Values &...values)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    (out << ... << values);
    return data;
}

QByteArray encodeInt(qint32 n)
{
    return encode(n);
}

// The data of the first message msg that the spy caught on a received() signal.
std::optional<QByteArray> dataOf(const QSignalSpy &spy, const QByteArray &msg)
{
    for (const QList<QVariant> &args : spy) {
        if (args[0].toByteArray() == msg)
            return args[1].toByteArray();
    }
    return std::nullopt;
}

bool registeredElsewhere(const QCString &channel)
{
    const QcopResult r = runQcop({"registered", QString::fromUtf8(channel)});
    return r.exitCode == 0 && r.out == "yes\n";
}

} // namespace

class TestChannels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void busNameKeepsChannelsApart()
    {
        // "a/b" and "a_2fb" must not meet on one bus name.
        QCopChannel slash("enc/a/b");
        QVERIFY(QCopChannel::isRegistered("enc/a/b"));
        QVERIFY(!QCopChannel::isRegistered("enc/a_2fb"));
        QVERIFY(!QCopChannel::isRegistered("enc_2fa_2fb"));
        QVERIFY(QCopChannel::registeredChannels().contains("enc/a/b"));
    }

    void plainDBusPeersMeetTheChannels()
    {
        // Any D-Bus tool drives a channel by its bus name and the message signal.
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerService("org.handset.QCop.C_41")); // not how "A" is spelled
        QVERIFY(bus.registerService("org.handset.QCop.CEZX_2fSystem"));
        QTRY_VERIFY(QCopChannel::isRegistered("EZX/System"));
        QVERIFY(!QCopChannel::isRegistered("A"));
        QVERIFY(!QCopChannel::registeredChannels().contains("A"));
        bus.unregisterService("org.handset.QCop.CEZX_2fSystem");
        bus.unregisterService("org.handset.QCop.C_41");
        QTRY_VERIFY(!QCopChannel::isRegistered("EZX/System"));

        QCopChannel listener("EZX/System");
        QSignalSpy spy(&listener, SIGNAL(received(QCString, QByteArray)));
        QDBusMessage signal =
            QDBusMessage::createSignal("/org/handset/QCop", "org.handset.QCop", "message");
        signal << QString("EZX/System") << QString("ReturnToIdle(int)") << encodeInt(-5001);
        QVERIFY(bus.send(signal));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toByteArray(), QByteArray("ReturnToIdle(int)"));
        QCOMPARE(spy[0][1].toByteArray(), encodeInt(-5001));
    }

    void ownListenerRegistersAtOnce()
    {
        const QCString channel = "test/own";
        QVERIFY(!QCopChannel::isRegistered(channel));
        auto *listener = new QCopChannel(channel, this);
        QVERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(registeredElsewhere(channel));
        delete listener;
        QVERIFY(!QCopChannel::isRegistered(channel));
        QVERIFY(!QCopChannel::registeredChannels().contains(channel));
        const QcopResult r = runQcop({"registered", "test/own"});
        QCOMPARE(r.out, QByteArray("no\n"));
        QCOMPARE(r.exitCode, 1);
    }

    void registrationFollowsOtherProcess_data()
    {
        QTest::addColumn<bool>("sigkill");
        QTest::newRow("terminated") << false;
        QTest::newRow("SIGKILL") << true;
    }
    void registrationFollowsOtherProcess()
    {
        QFETCH(bool, sigkill);
        const QCString channel = "test/other";
        QcopChild listener({"listen", "test/other"});
        QTRY_VERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(QCopChannel::registeredChannels().contains(channel));
        if (sigkill)
            listener.process.kill();
        else
            listener.process.terminate();
        QVERIFY(listener.process.waitForFinished());
        QTRY_VERIFY(!QCopChannel::isRegistered(channel));
        QVERIFY(!registeredElsewhere(channel));
    }

    void twoListenersInOneProcess()
    {
        const QCString channel = "test/two";
        auto *first = new QCopChannel(channel, this);
        QCopChannel second(channel);
        QSignalSpy firstSpy(first, SIGNAL(received(QCString, QByteArray)));
        QSignalSpy secondSpy(&second, SIGNAL(received(QCString, QByteArray)));

        QCOMPARE(runQcop({"send", "test/two", "ping(int)", "int:7"}).exitCode, 0);
        QTRY_COMPARE(firstSpy.count(), 1);
        QTRY_COMPARE(secondSpy.count(), 1);
        QCOMPARE(firstSpy[0][0].toByteArray(), QByteArray("ping(int)"));
        QCOMPARE(secondSpy[0][1].toByteArray(), encodeInt(7));

        delete first;
        QVERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(registeredElsewhere(channel));
        QCOMPARE(runQcop({"send", "test/two", "again()"}).exitCode, 0);
        QTRY_COMPARE(secondSpy.count(), 2);
        QCOMPARE(secondSpy[1][0].toByteArray(), QByteArray("again()"));
    }

    void twoListenersInTwoProcesses()
    {
        const QCString channel = "test/shared";
        QcopChild other({"listen", "test/shared"});
        QTRY_VERIFY(QCopChannel::isRegistered(channel));
        auto *mine = new QCopChannel(channel, this);
        QSignalSpy spy(mine, SIGNAL(received(QCString, QByteArray)));
        QVERIFY(other.hears(channel));

        QCOMPARE(runQcop({"send", "test/shared", "both()"}).exitCode, 0);
        QCOMPARE(other.nextLineAfterProbes(), QByteArray("both() "));
        QTRY_VERIFY(dataOf(spy, "both()"));

        // The other process stays when this one stops listening, and the channel with it.
        delete mine;
        QVERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(registeredElsewhere(channel));
        QVERIFY(QCopChannel::send(channel, "left()"));
        QCOMPARE(other.nextLineAfterProbes(), QByteArray("left() "));

        other.process.kill();
        QVERIFY(other.process.waitForFinished());
        QTRY_VERIFY(!QCopChannel::isRegistered(channel));
    }

    void dataArrivesIntact_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("data");
        const QUuid uuid("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}");

        QTest::newRow("no data") << QStringList() << QByteArray();
        QTest::newRow("negative int") << QStringList{"int:-5001"} << encodeInt(-5001);
        QTest::newRow("largest int") << QStringList{"int:2147483647"} << encodeInt(2147483647);
        QTest::newRow("two ints") << QStringList{"int:4159", "int:1"}
                                  << encode(qint32(0x103F), qint32(1));
        QTest::newRow("uuid") << QStringList{"uuid:" + uuid.toString()} << encode(uuid);
        QTest::newRow("string") << QStringList{QString::fromUtf8("str:a:b ü")}
                                << encode(QString::fromUtf8("a:b ü"));
    }
    void dataArrivesIntact()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, data);
        const QCString channel = "test/data";

        // From the tool to a listener here...
        QCopChannel listener(channel);
        QSignalSpy spy(&listener, SIGNAL(received(QCString, QByteArray)));
        QCOMPARE(runQcop(QStringList{"send", "test/data", "m()"} + args).exitCode, 0);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toByteArray(), QByteArray("m()"));
        QCOMPARE(spy[0][1].toByteArray(), data);

        // ...and from here to the tool, this process's own listener included.
        QcopChild other({"watch", "test/data"});
        QVERIFY(other.hears(channel));
        QVERIFY(QCopChannel::send(channel, "back()", data));
        QCOMPARE(other.nextLineAfterProbes(), "back() " + data.toHex());
        QTRY_VERIFY(dataOf(spy, "back()"));
        QCOMPARE(*dataOf(spy, "back()"), data);
    }

    void messageToUnservedChannelIsLost()
    {
        QCopChannel bystander("test/bystander");
        QSignalSpy spy(&bystander, SIGNAL(received(QCString, QByteArray)));
        QVERIFY(!QCopChannel::isRegistered("test/nobody"));
        QVERIFY(QCopChannel::send("test/nobody", "hello()"));
        QCOMPARE(runQcop({"send", "test/nobody", "hello()", "int:1"}).exitCode, 0);
        QVERIFY(QCopChannel::send("test/bystander", "marker()"));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toByteArray(), QByteArray("marker()"));
    }

    void watchHoldsNothing()
    {
        const QCString channel = "test/watched";
        QcopChild watcher({"watch", "test/watched"});
        QVERIFY(watcher.hears(channel));
        QVERIFY(!QCopChannel::isRegistered(channel));
        QVERIFY(!registeredElsewhere(channel));
        QCOMPARE(runQcop({"send", "test/watched", "seen(int)", "int:3"}).exitCode, 0);
        QCOMPARE(watcher.nextLineAfterProbes(), "seen(int) " + encodeInt(3).toHex());
    }

    void listenerDeletedWhileReceiving()
    {
        const QCString channel = "test/delete";
        auto *first = new QCopChannel(channel, this);
        QPointer<QCopChannel> second = new QCopChannel(channel, this);
        QSignalSpy firstSpy(first, SIGNAL(received(QCString, QByteArray)));
        connect(first, &QCopChannel::received, this, [&] { delete second; });
        QVERIFY(QCopChannel::send(channel, "bye()"));
        QTRY_COMPARE(firstSpy.count(), 1);
        QVERIFY(second.isNull());
        QVERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(QCopChannel::send(channel, "after()"));
        QTRY_COMPARE(firstSpy.count(), 2);
        delete first;
        QVERIFY(!QCopChannel::isRegistered(channel));
    }

    void qcopBadUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << QStringList{"shout", "a"};
        QTest::newRow("send without message") << QStringList{"send", "a"};
        QTest::newRow("int not a number") << QStringList{"send", "a", "m()", "int:x"};
        QTest::newRow("int too large") << QStringList{"send", "a", "m()", "int:2147483648"};
        QTest::newRow("bad uuid") << QStringList{"send", "a", "m()", "uuid:{nope}"};
        QTest::newRow("unknown type") << QStringList{"send", "a", "m()", "float:1.5"};
        QTest::newRow("untyped") << QStringList{"send", "a", "m()", "7"};
        QTest::newRow("listen without channel") << QStringList{"listen"};
        QTest::newRow("watch two channels") << QStringList{"watch", "a", "b"};
        QTest::newRow("registered without channel") << QStringList{"registered"};
    }
    void qcopBadUsage()
    {
        QFETCH(QStringList, args);
        const QcopResult r = runQcop(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("usage: qcop"));
        QVERIFY(r.out.isEmpty());
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestChannels)
#include "test_channels.moc"
