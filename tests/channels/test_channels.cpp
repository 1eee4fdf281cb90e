/*
 * Tests named message channels on the D-Bus session bus, within one process and between processes.
 * The usual path is to open a QCopChannel, spy on its received() signal, send from here or through
 * the qcop tool, and wait for the message to arrive. A QcopChild is a second process that listens
 * or watches; hears() is called before messages are sent to it, and its probe messages are left
 * out of what is compared. Where nothing should arrive, a later marker message is sent and must be
 * the one that is seen. Names are tried both through the class and through the tool, which have to
 * agree.
 */
#include "handsettest.h"
#include "platform/qcopchannel.h"
#include "qcoptool.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDataStream>
#include <QIODevice>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUuid>

#include <memory>
#include <optional>

namespace
{

// A data block as QDataStream writes the values.
template <typename... Values> QByteArray encode(const Values &...values)
{
    // The values are written in the order of the arguments, big-endian: encode(qint32(0x103F),
    // qint32(1)) gives 00 00 10 3f 00 00 00 01.
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    (out << ... << values);
    return data;
}

// The parameter fixes the width at 32 bits whatever the caller passes: -5001 becomes ff ff ec 77.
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
    // No such message is kept apart from a message with an empty block, which returns an optional
    // holding an empty array. That lets callers wait on the result as a condition before they read
    // it.
    return std::nullopt;
}

bool registeredElsewhere(const QCString &channel)
{
    // Asking in a separate process means that the answer cannot rest on what this process knows of
    // its own listeners.
    const QcopResult r = runQcop({"registered", QString::fromUtf8(channel)});
    return r.exitCode == 0 && r.out == "yes\n";
}

// The messages the spy caught, the helpers' probes left out.
QList<QByteArray> messagesOf(const QSignalSpy &spy)
{
    QList<QByteArray> messages;
    for (const QList<QVariant> &args : spy) {
        if (args[0].toByteArray() != "probe()")
            messages << args[0].toByteArray();
    }
    return messages;
}

// Expects the one warning line that refuses a name.
void expectRefusal()
{
    // Must come before the call that warns, and covers one warning. If the warning does not come,
    // Qt Test fails the case, so this is a demand as well as a permission.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^qcop: refused (channel|message) name"));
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
        // A slash is written _2f in a bus name, so "enc/a/b" becomes "enc_2fa_2fb". The underscore
        // of a channel name must be escaped in turn, or the two names asked for next would fall
        // together with this one.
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
        // The name was taken directly on the bus, without a QCopChannel, so the check is repeated
        // until it shows up here. After the prefix and the letter C, EZX_2fSystem reads as
        // "EZX/System".
        QTRY_VERIFY(QCopChannel::isRegistered("EZX/System"));
        // 0x41 is the letter A, but a letter is written as itself, so "A" would be spelled CA. A
        // bus name that is not the exact spelling of a channel stands for none.
        QVERIFY(!QCopChannel::isRegistered("A"));
        QVERIFY(!QCopChannel::registeredChannels().contains("A"));
        bus.unregisterService("org.handset.QCop.CEZX_2fSystem");
        bus.unregisterService("org.handset.QCop.C_41");
        QTRY_VERIFY(!QCopChannel::isRegistered("EZX/System"));

        QCopChannel listener("EZX/System");
        QSignalSpy spy(&listener, SIGNAL(received(QCString, QByteArray)));
        QDBusMessage signal =
            QDBusMessage::createSignal("/org/handset/QCop", "org.handset.QCop", "message");
        // The signal carries three arguments in this order: the channel, the message and the data
        // as a byte array. Having no destination, it goes out to whoever listens on the bus.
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
        // Checked without waiting: the channel has to be registered, here and for others, when the
        // constructor returns. The checks after the delete demand the same of its removal.
        QVERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(registeredElsewhere(channel));
        delete listener;
        QVERIFY(!QCopChannel::isRegistered(channel));
        QVERIFY(!QCopChannel::registeredChannels().contains(channel));
        const QcopResult r = runQcop({"registered", "test/own"});
        QCOMPARE(r.out, QByteArray("no\n"));
        // For the tool "no" is status 1, which differs from the 2 it gives for wrong usage.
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
        // The other process needs time to start and take its name, hence the repeated check.
        QTRY_VERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(QCopChannel::registeredChannels().contains(channel));
        // SIGKILL leaves the process no chance to sign off. The bus drops the names of a closed
        // connection itself, so the channel has to disappear in both rows.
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

        // One message is sent, and each of the two listeners must get it exactly once.
        QCOMPARE(runQcop({"send", "test/two", "ping(int)", "int:7"}).exitCode, 0);
        QTRY_COMPARE(firstSpy.count(), 1);
        QTRY_COMPARE(secondSpy.count(), 1);
        QCOMPARE(firstSpy[0][0].toByteArray(), QByteArray("ping(int)"));
        QCOMPARE(secondSpy[0][1].toByteArray(), encodeInt(7));

        // The channel belongs to the process as long as one listener is left, so deleting the
        // first must neither unregister it nor cut off the second.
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
        // Being registered is not yet proof that messages get through, so the test waits until the
        // other process really receives.
        QVERIFY(other.hears(channel));

        QCOMPARE(runQcop({"send", "test/shared", "both()"}).exitCode, 0);
        // The child prints the message, a space and the data in hex. With no data the line ends in
        // the space.
        QCOMPARE(other.nextLineAfterProbes(), QByteArray("both() "));
        QTRY_VERIFY(dataOf(spy, "both()"));

        // The other process stays when this one stops listening, and the channel with it.
        delete mine;
        // Checked at once and not repeated: there must be no moment at which the channel seems
        // free while the other process still holds it.
        QVERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(registeredElsewhere(channel));
        QVERIFY(QCopChannel::send(channel, "left()"));
        QCOMPARE(other.nextLineAfterProbes(), QByteArray("left() "));

        other.process.kill();
        QVERIFY(other.process.waitForFinished());
        QTRY_VERIFY(!QCopChannel::isRegistered(channel));
    }

    // A claim takes a channel only while no other process holds it, and the claimed channel
    // hears as any listener does until it is let go.
    void claimTakesOnlyAFreeChannel()
    {
        const QCString channel = "test/claimed";
        {
            QcopChild other({"listen", "test/claimed"});
            QTRY_VERIFY(QCopChannel::isRegistered(channel));
            // A refused claim returns null and leaves the holder alone, as the next check shows
            // from outside.
            QCOMPARE(QCopChannel::claim(channel, this), nullptr);
            QVERIFY(registeredElsewhere(channel));
            other.process.kill();
            QVERIFY(other.process.waitForFinished());
        }
        // The end of a process is noticed here with a delay, and a claim made while the name still
        // counts as held would return null.
        QTRY_VERIFY(!QCopChannel::isRegistered(channel));
        // Claimed without a parent, so the unique_ptr is the owner and reset() below is what lets
        // the channel go.
        std::unique_ptr<QCopChannel> mine(QCopChannel::claim(channel));
        QVERIFY(mine);
        QSignalSpy spy(mine.get(), SIGNAL(received(QCString, QByteArray)));
        QCOMPARE(runQcop({"send", "test/claimed", "hi()"}).exitCode, 0);
        QTRY_COMPARE(spy.count(), 1);
        mine.reset();
        QTRY_VERIFY(!QCopChannel::isRegistered(channel));
    }

    void dataArrivesIntact_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("data");
        const QUuid uuid("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}");

        QTest::newRow("no data") << QStringList() << QByteArray();
        QTest::newRow("negative int") << QStringList{"int:-5001"} << encodeInt(-5001);
        // 2147483647 is 2^31 - 1, the top of the 32-bit range. One more is refused as bad usage in
        // a later case.
        QTest::newRow("largest int") << QStringList{"int:2147483647"} << encodeInt(2147483647);
        // 4159 is 0x103F in decimal, so the tool's two arguments must form one block of eight
        // bytes.
        QTest::newRow("two ints") << QStringList{"int:4159", "int:1"}
                                  << encode(qint32(0x103F), qint32(1));
        QTest::newRow("uuid") << QStringList{"uuid:" + uuid.toString()} << encode(uuid);
        // Only the first colon separates the type from the value: "str:a:b ü" carries the text
        // "a:b ü".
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
        // The probes sent for the other process can reach this listener too, so the message is
        // found by its name and not by its position.
        QTRY_VERIFY(dataOf(spy, "back()"));
        QCOMPARE(*dataOf(spy, "back()"), data);
    }

    void messageToUnservedChannelIsLost()
    {
        QCopChannel bystander("test/bystander");
        QSignalSpy spy(&bystander, SIGNAL(received(QCString, QByteArray)));
        QVERIFY(!QCopChannel::isRegistered("test/nobody"));
        // Sending succeeds although nobody listens: true says that the message went out, not that
        // it was received.
        QVERIFY(QCopChannel::send("test/nobody", "hello()"));
        QCOMPARE(runQcop({"send", "test/nobody", "hello()", "int:1"}).exitCode, 0);
        // Sent after the two lost messages. A count of one with this name shows that neither of
        // them strayed to a listener on another channel.
        QVERIFY(QCopChannel::send("test/bystander", "marker()"));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toByteArray(), QByteArray("marker()"));
    }

    void watchHoldsNothing()
    {
        const QCString channel = "test/watched";
        QcopChild watcher({"watch", "test/watched"});
        QVERIFY(watcher.hears(channel));
        // A watcher receives messages without holding the channel's name, so the channel must
        // still count as free, here and elsewhere.
        QVERIFY(!QCopChannel::isRegistered(channel));
        QVERIFY(!registeredElsewhere(channel));
        QCOMPARE(runQcop({"send", "test/watched", "seen(int)", "int:3"}).exitCode, 0);
        QCOMPARE(watcher.nextLineAfterProbes(), "seen(int) " + encodeInt(3).toHex());
    }

    void listenerDeletedWhileReceiving()
    {
        const QCString channel = "test/delete";
        auto *first = new QCopChannel(channel, this);
        // The QPointer turns null when the listener is deleted. The slot runs again for the second
        // message, and deleting a null pointer then does nothing.
        QPointer<QCopChannel> second = new QCopChannel(channel, this);
        QSignalSpy firstSpy(first, SIGNAL(received(QCString, QByteArray)));
        // Deletes one listener of the channel from within the delivery to another, so handing out
        // a message must cope with its listeners changing on the way.
        connect(first, &QCopChannel::received, this, [&] { delete second; });
        QVERIFY(QCopChannel::send(channel, "bye()"));
        QTRY_COMPARE(firstSpy.count(), 1);
        QVERIFY(second.isNull());
        // The first listener is left, so the channel stays registered and goes on receiving until
        // that one is deleted too.
        QVERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(QCopChannel::send(channel, "after()"));
        QTRY_COMPARE(firstSpy.count(), 2);
        delete first;
        QVERIFY(!QCopChannel::isRegistered(channel));
    }

    void wronglyTypedSignalsAreIgnored_data()
    {
        // Any bus client may emit the message signal with other arguments.
        QTest::addColumn<QStringList>("command");
        const QStringList gdbus{"gdbus",
                                "emit",
                                "--session",
                                "--object-path",
                                "/org/handset/QCop",
                                "--signal",
                                "org.handset.QCop.message"};
        // gdbus reads each argument as GVariant text, so strings bring their own quotes. [byte 1]
        // is the proper type for the data, which leaves the number 7 as the single wrong argument
        // in the "int channel" row.
        const QString channel = "'test/typed'";
        QTest::newRow("ai data") << gdbus + QStringList{channel, "'m()'", "[1, 2]"};
        QTest::newRow("aay data") << gdbus + QStringList{channel, "'m()'", "[[byte 1]]"};
        QTest::newRow("a{sv} data") << gdbus + QStringList{channel, "'m()'", "{'a': <1>}"};
        QTest::newRow("string data") << gdbus + QStringList{channel, "'m()'", "'text'"};
        QTest::newRow("int channel") << gdbus + QStringList{"7", "'m()'", "[byte 1]"};
        QTest::newRow("no data") << gdbus + QStringList{channel, "'m()'"};
        QTest::newRow("no arguments") << gdbus;
        QTest::newRow("one more argument")
            << gdbus + QStringList{channel, "'m()'", "[byte 1]", "'more'"};
        // dbus-send writes types in its own notation: the lists below are an array of 32-bit
        // integers and a dictionary from string to integer.
        const QStringList dbusSend{"dbus-send",
                                   "--session",
                                   "--type=signal",
                                   "/org/handset/QCop",
                                   "org.handset.QCop.message",
                                   "string:test/typed",
                                   "string:m()"};
        QTest::newRow("dbus-send ai") << dbusSend + QStringList{"array:int32:1,2"};
        QTest::newRow("dbus-send a{si}") << dbusSend + QStringList{"dict:string:int32:a,1"};
    }
    void wronglyTypedSignalsAreIgnored()
    {
        QFETCH(QStringList, command);
        const QCString channel = "test/typed";
        QCopChannel listener(channel);
        QSignalSpy spy(&listener, SIGNAL(received(QCString, QByteArray)));
        QcopChild other({"listen", "test/typed"});
        QVERIFY(other.hears(channel));

        // Status 0 shows that the signal was really emitted, so its absence at the listeners comes
        // from its types and not from a failed command.
        QCOMPARE(runToEnd(command[0], command.mid(1)).exitCode, 0);
        QCOMPARE(runToEnd("dbus-send", {"--session", "--type=signal", "/org/handset/QCop",
                                        "org.handset.QCop.message", "string:test/typed",
                                        "string:good()", "array:byte:1,2"})
                     .exitCode,
                 0);
        // The well-formed signal was sent second. If the wrongly typed one had been passed on, its
        // line would stand here instead.
        QCOMPARE(other.nextLineAfterProbes(), QByteArray("good() 0102"));
        QTRY_VERIFY(dataOf(spy, "good()"));
        QCOMPARE(*dataOf(spy, "good()"), QByteArray("\1\2"));
        QCOMPARE(messagesOf(spy), QList<QByteArray>{"good()"});
        // Ignoring the signal also means surviving it: the other process must still be running.
        QCOMPARE(other.process.state(), QProcess::Running);
    }

    void channelNames_data()
    {
        QTest::addColumn<QCString>("channel");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accented") << QCString("EZX/Syst\xc3\xa8me") << true;
        QTest::newRow("not Latin-1") << QCString("\xe6\x97\xa5\xe6\x9c\xac/\xd0\x9a") << true;
        QTest::newRow("four-byte letter") << QCString("\xf0\x9f\x98\x80") << true;
        QTest::newRow("quote") << QCString("say \"hi\"") << true;
        QTest::newRow("apostrophe") << QCString("it's") << true;
        QTest::newRow("backslash") << QCString("back\\slash\\") << true;
        QTest::newRow("comma and equals") << QCString("a,b=c") << true;
        // The quotes and commas would end a value inside a D-Bus match rule and add conditions of
        // their own if the name were put there unescaped.
        QTest::newRow("match rule") << QCString("x',arg0='y',sender='z") << true;
        QTest::newRow("line break") << QCString("two\nlines") << true;
        // A bus name may have 255 bytes. The prefix "org.handset.QCop.C" takes 18, which leaves
        // 237 letters, or 79 slashes at three bytes each (79 * 3 = 237). One letter more makes
        // 256, one slash more 258.
        QTest::newRow("longest bus name, letters") << QCString(237, 'x') << true;
        QTest::newRow("longest bus name, escaped") << QCString(79, '/') << true;
        QTest::newRow("bus name too long, letters") << QCString(238, 'x') << false;
        QTest::newRow("bus name too long, escaped") << QCString(80, '/') << false;
        QTest::newRow("very long") << QCString(20000, 'x') << false;
        QTest::newRow("empty") << QCString() << false;
        // The length is passed because the literal holds a zero byte, at which the text would
        // otherwise end.
        QTest::newRow("NUL byte") << QCString("a\0b", 3) << false;
        QTest::newRow("only NUL") << QCString(1, '\0') << false;
        // From here on the names are not valid UTF-8: a lone byte 0xe8, a slash in two bytes
        // instead of one, an encoded surrogate, and a first byte whose second is missing.
        QTest::newRow("Latin-1 byte") << QCString("EZX/Syst\xe8me") << false;
        QTest::newRow("overlong slash") << QCString("a\xc0\xaf") << false;
        QTest::newRow("surrogate") << QCString("\xed\xa0\x80") << false;
        QTest::newRow("cut letter") << QCString("EZX/Syst\xc3") << false;
    }
    void channelNames()
    {
        QFETCH(QCString, channel);
        QFETCH(bool, accepted);
        if (accepted)
            nameWorks(channel);
        else
            nameIsRefused(channel);
    }

    void messageNames_data()
    {
        QTest::addColumn<QCString>("msg");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accented") << QCString("r\xc3\xa9veil(int)") << true;
        QTest::newRow("quotes") << QCString("it's \"q\"()") << true;
        // Unlike a channel, a message may have an empty name.
        QTest::newRow("empty") << QCString() << true;
        QTest::newRow("NUL byte") << QCString("m()\0x", 5) << false;
        QTest::newRow("Latin-1 byte") << QCString("r\xe9veil()") << false;
    }
    void messageNames()
    {
        QFETCH(QCString, msg);
        QFETCH(bool, accepted);
        const QCString channel = "test/messages";
        QCopChannel listener(channel);
        QSignalSpy spy(&listener, SIGNAL(received(QCString, QByteArray)));
        if (accepted) {
            // The two sends carry different data, so that the two copies received can be told
            // apart.
            QVERIFY(QCopChannel::send(channel, msg, "\1"));
            QCOMPARE(runQcop({"send", "test/messages", QString::fromUtf8(msg), "int:2"}).exitCode,
                     0);
            QTRY_COMPARE(spy.count(), 2);
            QCOMPARE(messagesOf(spy), (QList<QByteArray>{msg, msg}));
            // The sends come from two processes and either may arrive first. The first one has to
            // be one of the two blocks, and the next line makes sure that the other is not the
            // same again.
            QVERIFY(dataOf(spy, msg) == QByteArray("\1") || dataOf(spy, msg) == encodeInt(2));
            QVERIFY(spy[0][1] != spy[1][1]);
            return;
        }
        expectRefusal();
        QVERIFY(!QCopChannel::send(channel, msg));
        // A command-line argument ends at its first zero byte, so that name cannot be given to the
        // tool.
        if (!msg.contains('\0'))
            refusedByTool({"send", channel, msg});
        // The refused sends came before this one, so a count of one means that nothing of them
        // reached the listener.
        QVERIFY(QCopChannel::send(channel, "marker()"));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toByteArray(), QByteArray("marker()"));
    }

    void busNamesOfRefusedChannelsAreNoChannels()
    {
        // Other bus clients may hold any name under the prefix.
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Read as channels, the first three would be an empty name, a name with a zero byte and a
        // lone byte 0xe8, which are all refused names. The last is the good name "peer".
        const QStringList names{"org.handset.QCop.C", "org.handset.QCop.Ca_00b",
                                "org.handset.QCop.C_e8", "org.handset.QCop.Cpeer"};
        for (const QString &name : names)
            QVERIFY(bus.registerService(name));
        // "peer" was taken last, so once it is seen the other three are on the bus as well and the
        // list can be judged.
        QTRY_VERIFY(QCopChannel::isRegistered("peer"));
        const QList<QCString> channels = QCopChannel::registeredChannels();
        for (const QCString &channel : {QCString(), QCString("a\0b", 3), QCString("\xe8")})
            QVERIFY(!channels.contains(channel));
        for (const QString &name : names)
            bus.unregisterService(name);
        QTRY_VERIFY(!QCopChannel::isRegistered("peer"));
    }

    void qcopBadUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << QStringList{"shout", "a"};
        QTest::newRow("send without message") << QStringList{"send", "a"};
        QTest::newRow("int not a number") << QStringList{"send", "a", "m()", "int:x"};
        // 2147483648 is one more than a 32-bit integer holds; it must be refused and not wrapped
        // round to a negative number.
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
        // Status 2 keeps wrong usage apart from the 1 that means "not registered". Standard output
        // stays empty, so a caller reading it finds no half answer.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("usage: qcop"));
        QVERIFY(r.out.isEmpty());
    }

private:
    // Listening, registration, sending and receiving all work, here and through the tool.
    void nameWorks(const QCString &channel)
    {
        const QString name = QString::fromUtf8(channel);
        {
            // The listener lives in this block only. After it the channel must be free at once,
            // before another process takes the same name.
            QCopChannel listener(channel);
            QSignalSpy spy(&listener, SIGNAL(received(QCString, QByteArray)));
            QVERIFY(QCopChannel::isRegistered(channel));
            QVERIFY(QCopChannel::registeredChannels().contains(channel));
            QVERIFY(registeredElsewhere(channel));
            QCOMPARE(runQcop({"send", name, "m(int)", "int:5"}).exitCode, 0);
            QTRY_VERIFY(dataOf(spy, "m(int)"));
            QCOMPARE(*dataOf(spy, "m(int)"), encodeInt(5));
        }
        QVERIFY(!QCopChannel::isRegistered(channel));

        QcopChild other({"listen", name});
        QVERIFY(other.hears(channel));
        QTRY_VERIFY(QCopChannel::isRegistered(channel));
        QVERIFY(QCopChannel::send(channel, "back()"));
        QCOMPARE(other.nextLineAfterProbes(), QByteArray("back() "));
    }

    // Each use gives one warning line and changes nothing, here and through the tool.
    void nameIsRefused(const QCString &channel)
    {
        // Turns each warning that was not announced into a failure. Together with one
        // expectRefusal() before each use, it demands exactly one warning for each.
        QTest::failOnWarning(QRegularExpression("."));
        expectRefusal();
        QCopChannel listener(channel);
        expectRefusal();
        QVERIFY(!QCopChannel::isRegistered(channel));
        expectRefusal();
        QVERIFY(!QCopChannel::send(channel, "m()"));
        // No warning is announced for this call, since it is given no name that could be refused.
        QVERIFY(!QCopChannel::registeredChannels().contains(channel));
        if (channel.contains('\0'))
            return; // no command line carries it
        // The name goes over as raw bytes, since a QString could not carry the names that are not
        // valid UTF-8 unchanged.
        for (const char *command : {"listen", "watch", "registered"})
            refusedByTool({command, channel});
        refusedByTool({"send", channel, "m()"});
    }

    void refusedByTool(const QList<QByteArray> &args)
    {
        const QcopResult r = runQcopWithBytes(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        // A refused name gets a single line on standard error, without the usage text that bad
        // arguments bring, although both end with status 2.
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.startsWith("qcop: refused "));
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestChannels)
#include "test_channels.moc"
