// Floods of messages on one channel: a burst arrives whole and in order, and a listener that
// never reads holds up nobody.

#include "handsettest.h"
#include "platform/channels.h"
#include "qcoptool.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace
{
const int burst = 10000;
const QCString numbered = "n(int)";
// An application channel of a process id no kernel gives.
const QCString channel = Channel::application(4194305);

// The numbers of the numbered messages the spy heard, in the order they came.
QList<qint32> numbersHeard(const QSignalSpy &spy)
{
    QList<qint32> numbers;
    for (const QList<QVariant> &call : spy) {
        if (call.at(0).toByteArray() != numbered)
            continue;
        const std::optional<qint32> n = Message::readInt(call.at(1).toByteArray());
        numbers << (n ? *n : -1);
    }
    return numbers;
}

QList<qint32> upTo(int count)
{
    QList<qint32> numbers;
    for (qint32 i = 0; i < count; ++i)
        numbers << i;
    return numbers;
}

// A listener of the channel that never runs its event loop; stopped, it does not even read
// its bus connection. Ended with the object.
class DeafListener
{
public:
    explicit DeafListener(bool stopped)
    {
        process.start(QStringLiteral(HANDSET_BINARY_DIR "/tests/channels_deaflistener"),
                      {QString::fromUtf8(channel)});
        if (!process.waitForReadyRead(20000) || process.readLine() != "ready\n")
            qFatal("the deaf listener did not start");
        if (stopped)
            ::kill(pid_t(process.processId()), SIGSTOP);
    }
    ~DeafListener()
    {
        ::kill(pid_t(process.processId()), SIGCONT);
        process.closeWriteChannel();
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
        }
    }
    QProcess process;
};
} // namespace

class TestFloods : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Ten thousand messages sent at once reach a listener in another process and the sender's
    // own listener, every one and in the order sent.
    void burstArrivesInOrder()
    {
        QcopChild other({"listen", QString::fromUtf8(channel)});
        QVERIFY(other.hears(channel));
        QCopChannel own(channel);
        QSignalSpy spy(&own, &QCopChannel::received);
        for (qint32 i = 0; i < burst; ++i)
            QVERIFY(QCopChannel::send(channel, numbered, Message::writeInt(i)));

        QList<qint32> heard;
        QByteArray line = other.nextLineAfterProbes();
        while (!line.isEmpty()) {
            const QList<QByteArray> words = line.split(' ');
            QCOMPARE(words.value(0), numbered);
            heard << Message::readInt(QByteArray::fromHex(words.value(1))).value_or(-1);
            line = heard.size() < burst ? other.nextLine() : QByteArray();
        }
        QCOMPARE(heard, upTo(burst));
        QTRY_COMPARE(numbersHeard(spy).size(), burst);
        QCOMPARE(numbersHeard(spy), upTo(burst));
    }

    // A listener that never reads does not hold up the sender: its burst of ten thousand
    // messages of four kilobytes goes out and reaches a listener that reads.
    void listenerThatNeverReadsBlocksNoSender_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("never runs its loop") << false;
        QTest::newRow("stopped") << true;
    }
    void listenerThatNeverReadsBlocksNoSender()
    {
        QFETCH(bool, stopped);
        DeafListener deaf(stopped);
        QVERIFY(QCopChannel::isRegistered(channel));
        QCopChannel reader(channel);
        QSignalSpy spy(&reader, &QCopChannel::received);
        const QByteArray padding(4096, 'p');
        for (qint32 i = 0; i < burst; ++i)
            QVERIFY(QCopChannel::send(channel, numbered, Message::writeInt(i) + padding));
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), burst, 60000);
        QCOMPARE(deaf.process.state(), QProcess::Running);
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestFloods)
#include "test_floods.moc"
