#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

// Message names are byte strings; signatures spell them QCString so that textual
// SIGNAL()/SLOT() connections match.
using QCString = QByteArray;

// A handset channel carried over the D-Bus session bus. Constructing one listens on the
// channel until it is destroyed; the static functions need no listener. A channel or message
// name the bus cannot carry (empty, not UTF-8, a NUL byte, a bus name over 255 bytes) is
// refused with one warning line: such a channel is never heard, registered or sent to.
class QCopChannel : public QObject
{
    Q_OBJECT
public:
    explicit QCopChannel(const QCString &channel, QObject *parent = nullptr);
    ~QCopChannel() override;

    QCString channel() const { return name; }

    // Listens on the channel only when no other process does. Taking the channel's bus name is
    // the test itself, so of processes claiming one channel at once exactly one gets it; the
    // others (and every process without a bus) get null.
    static QCopChannel *claim(const QCString &channel, QObject *parent = nullptr);

    // True while any process listens on the channel. Answered from a local mirror of the bus
    // names, so it costs no bus round trip.
    static bool isRegistered(const QCString &channel);
    // The channels registered now, from the same mirror.
    static QList<QCString> registeredChannels();

    // Delivers msg to every listener of the channel, the sender's own process included.
    // Without a bus the message is lost and false comes back.
    static bool send(const QCString &channel, const QCString &msg);
    static bool send(const QCString &channel, const QCString &msg, const QByteArray &data);

Q_SIGNALS:
    void received(const QCString &msg, const QByteArray &data);

private:
    QCString name;
};
