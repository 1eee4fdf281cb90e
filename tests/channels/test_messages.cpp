// The suite's messages: what each typed sender puts on the bus, and which data blocks the
// readers take.

#include "handsettest.h"
#include "platform/channels.h"
#include "platform/handsetkeys.h"

#include <QDataStream>
#include <QIODevice>
#include <QSignalSpy>

#include <functional>

namespace
{

using Sender = std::function<bool()>;
using Reader = std::function<bool(const QByteArray &)>;

// A data block as QDataStream writes the values.
template <typename... Values> QByteArray encode(const Values &...values)
{
    QByteArray data;
    // QDataStream writes big-endian by default, so encode(qint32(1)) gives 00 00 00 01. A QString
    // becomes its length in bytes as four bytes, then its UTF-16 units; a null one is ffffffff
    // alone.
    QDataStream out(&data, QIODevice::WriteOnly);
    (out << ... << values);
    return data;
}

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

const QUuid appId("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}");
// The sixteen bytes of appId as QDataStream writes a QUuid: the digits of its text form in the
// same order, without braces and hyphens. Change both constants together.
const char appIdBlock[] = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

} // namespace

// Test table columns pass through QMetaType, so both std::function types are declared to it. The
// macro specialises a Qt template and has to stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(Sender)
Q_DECLARE_METATYPE(Reader)

class TestMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a call with the exact channel, message name and bytes it must produce. The
    // bytes are written out as hex instead of being built with the Message writers, so a format
    // change made in writer and reader alike still fails here.
    void typedSendersPutTheWireFormat_data()
    {
        QTest::addColumn<Sender>("send");
        QTest::addColumn<QCString>("channel");
        QTest::addColumn<QCString>("msg");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("raise") << Sender([] { return Channel::sendRaise(4242); })
                               << QCString("EZX/Application/4242") << QCString("raise()")
                               << QByteArray();
        // Process id 0 is not refused; it goes into the channel name like any other number.
        QTest::newRow("quick quit")
            << Sender([] { return Channel::sendQuickQuit(0); }) << QCString("EZX/Application/0")
            << QCString("quickQuit()") << QByteArray();
        // -5001 is ffffec77 in 32-bit two's complement, as 0x100000000 - 0x1389 shows.
        QTest::newRow("return to idle")
            << Sender([] { return Channel::sendReturnToIdle(-5001); }) << QCString("EZX/System")
            << QCString("ReturnToIdle(int)") << bytes("ffffec77");
        // The same number as in the row above, but sent to the application's own channel under a
        // name that starts with a small r. Message names are compared by case, so the two are
        // different messages.
        QTest::newRow("return to idle, forwarded") << Sender([] {
            return Channel::sendApplicationReturnToIdle("EZX/Application/7", -5001);
        }) << QCString("EZX/Application/7") << QCString("returnToIdle(int)")
                                                   << bytes("ffffec77");
        QTest::newRow("side key pressed") << Sender([] {
            return Channel::sendKey({HandsetKey::Side, Message::KeyPressed});
        }) << QCString("/hardkey/bc") << QCString("keyMsg(int,int)")
                                          << bytes("0000103f00000001");
        QTest::newRow("launch") << Sender([] { return Channel::sendLaunch(appId); })
                                << QCString("/AM/Launcher") << QCString("launchApp4NoLockCheck")
                                << bytes(appIdBlock);
        // Two strings back to back: "/a" is 4 bytes of UTF-16 (002f 0061) and "t/x" is 6 (0074
        // 002f 0078), each after its length.
        QTest::newRow("open document") << Sender([] {
            return Channel::sendOpenDocument({"/a", "t/x"});
        }) << QCString("/AM/Launcher") << QCString("openDocument(QString,QString)")
                                       << bytes("00000004002f0061000000060074002f0078");
        // The trailing slash belongs to the channel name, here and in the two rows below.
        QTest::newRow("show") << Sender(Channel::sendShow) << QCString("KX/Kestrel/")
                              << QCString("show()") << QByteArray();
        QTest::newRow("new show") << Sender(Channel::sendNewShow) << QCString("KX/Kestrel/")
                                  << QCString("newshow()") << QByteArray();
        QTest::newRow("hide") << Sender(Channel::sendHide) << QCString("KX/SDLLib/")
                              << QCString("hide()") << QByteArray();
        QTest::newRow("sync") << Sender([] { return Channel::sendSync("m"); })
                              << QCString("HANDSET/Services") << QCString("sync(QString)")
                              << bytes("00000002006d");
    }
    void typedSendersPutTheWireFormat()
    {
        QFETCH(Sender, send);
        QFETCH(QCString, channel);
        QFETCH(QCString, msg);
        QFETCH(QByteArray, data);
        // The listener has to exist before send() runs, or nobody would be on the channel to hear
        // the message.
        QCopChannel listener(channel);
        QSignalSpy spy(&listener, SIGNAL(received(QCString, QByteArray)));
        QVERIFY(send());
        // The message arrives through the event loop, which this macro keeps running until the
        // count is 1 or its timeout ends.
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toByteArray(), msg);
        QCOMPARE(spy[0][1].toByteArray(), data);
    }

    void readersTakeWellFormedBlocks()
    {
        QCOMPARE(Message::readInt(bytes("ffffec77")), std::optional<qint32>(-5001));
        const std::optional<Message::Key> key = Message::readKey(bytes("0000103f00000000"));
        QVERIFY(key);
        QCOMPARE(key->code, qint32(HandsetKey::Side));
        QCOMPARE(key->type, qint32(Message::KeyReleased));
        QCOMPARE(Message::readUuid(bytes(appIdBlock)), std::optional<QUuid>(appId));
        // The two escaped bytes are one character in UTF-8, U+00FC, so the text also covers a
        // character outside ASCII.
        const QString text = QString::fromUtf8("a:b \xc3\xbc");
        // The MIME type is a null string here. The check below uses isEmpty(), which holds for a
        // null and an empty string alike.
        const std::optional<Message::Document> document =
            Message::readDocument(Message::writeDocument({text, QString()}));
        QVERIFY(document);
        QCOMPARE(document->path, text);
        QVERIFY(document->mimeType.isEmpty());
        QCOMPARE(Message::readText(Message::writeText(text)), std::optional<QString>(text));
    }

    // Blocks that are too short, too long or of another type. A reader has to use up the whole
    // block: leftover bytes are refused just as missing ones are.
    void readersRefuseMalformedBlocks_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QByteArray>("data");
        // The readers return different optional types; bool() reduces each to whether a value is
        // present. A block holding the int 0 would therefore still count as taken.
        const Reader readInt = [](const QByteArray &d) { return bool(Message::readInt(d)); };
        const Reader readKey = [](const QByteArray &d) { return bool(Message::readKey(d)); };
        const Reader readUuid = [](const QByteArray &d) { return bool(Message::readUuid(d)); };
        const Reader readDocument = [](const QByteArray &d) {
            return bool(Message::readDocument(d));
        };
        const Reader readText = [](const QByteArray &d) { return bool(Message::readText(d)); };
        const Reader readNothing = [](const QByteArray &d) { return Message::readNothing(d); };

        QTest::newRow("nothing: one byte") << readNothing << bytes("00");
        QTest::newRow("nothing: an int") << readNothing << encode(qint32(0));
        QTest::newRow("int: empty") << readInt << QByteArray();
        QTest::newRow("int: short") << readInt << bytes("ffffec");
        QTest::newRow("int: a trailing byte") << readInt << bytes("ffffec7700");
        QTest::newRow("int: two ints") << readInt << encode(qint32(1), qint32(2));
        QTest::newRow("int: a uuid") << readInt << bytes(appIdBlock);
        QTest::newRow("key: empty") << readKey << QByteArray();
        QTest::newRow("key: one int") << readKey << encode(qint32(0x103F));
        QTest::newRow("key: short") << readKey << bytes("0000103f000000");
        QTest::newRow("key: three ints") << readKey << encode(qint32(1), qint32(1), qint32(1));
        QTest::newRow("uuid: empty") << readUuid << QByteArray();
        QTest::newRow("uuid: an int") << readUuid << encode(qint32(1));
        QTest::newRow("uuid: short") << readUuid << bytes(appIdBlock).chopped(1);
        QTest::newRow("uuid: a trailing byte") << readUuid << bytes(appIdBlock) + '\0';
        // The text form with braces is 38 characters, so this block is 4 + 76 = 80 bytes instead
        // of 16.
        QTest::newRow("uuid: a string") << readUuid << encode(appId.toString());
        QTest::newRow("document: empty") << readDocument << QByteArray();
        QTest::newRow("document: path only") << readDocument << encode(QString("/a"));
        // Four zero bytes are a complete empty string, so the path can be read but nothing is left
        // for the MIME type.
        QTest::newRow("document: an int") << readDocument << encode(qint32(0));
        // A length of 3 cannot be whole UTF-16 units, which take two bytes each.
        QTest::newRow("document: odd length") << readDocument << bytes("00000003002f0061ffffffff");
        // The length is even, so only comparing it with the bytes present shows the fault: it
        // claims 2147483646 and 6 follow.
        QTest::newRow("document: length past the end")
            << readDocument << bytes("7ffffffe002fffffffff");
        QTest::newRow("document: a trailing string")
            << readDocument << encode(QString("/a"), QString("t/x"), QString("x"));
        QTest::newRow("document: a uuid") << readDocument << bytes(appIdBlock);
        QTest::newRow("text: empty") << readText << QByteArray();
        QTest::newRow("text: an int") << readText << encode(qint32(-5001));
        // The length says 4 bytes, but only 3 follow.
        QTest::newRow("text: short") << readText << bytes("00000004006d00");
        QTest::newRow("text: a trailing int") << readText << encode(QString("m"), qint32(1));
    }
    void readersRefuseMalformedBlocks()
    {
        QFETCH(Reader, read);
        QFETCH(QByteArray, data);
        QVERIFY(!read(data));
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestMessages)
#include "test_messages.moc"
