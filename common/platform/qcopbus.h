#pragma once

#include "platform/qcopchannel.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

// What QCopChannel stands on: the session bus connection of the process, the mirror of the
// channels' bus names and the one bus subscription that hands each message to the listeners
// of its channel.
namespace QCopBus
{

// The well-known bus name of a channel and, for names of that form, the channel back.
QString busName(const QCString &channel);
bool channelOfBusName(const QString &name, QCString *channel);

// Whether the bus can carry the name: a channel must be non-empty UTF-8 without NUL bytes
// whose bus name fits the bus's 255 bytes; a message name must be UTF-8 without NUL bytes.
// On false, one warning line says why.
bool acceptsChannel(const QCString &channel);
bool acceptsMessage(const QCString &msg);

// Connects to the session bus and fills the mirror, once per process; false without a bus.
bool start();

bool isRegistered(const QCString &channel);
// Takes the channel's bus name unless another process holds it or waits for it; true when this
// process holds it now. A listener attached afterwards keeps it.
bool claim(const QCString &channel);
QList<QCString> registeredChannels();
bool send(const QCString &channel, const QCString &msg, const QByteArray &data);

// Delivery of a channel's messages to an object with a received(QCString, QByteArray) signal.
// A listener also holds the channel's bus name; a watcher only hears. A channel name the bus
// cannot carry is refused with a warning, and the receiver hears nothing.
enum Role { Listener, Watcher };
void attach(QObject *receiver, const QCString &channel, Role role);
void detach(QObject *receiver, const QCString &channel, Role role);

} // namespace QCopBus

// Hears a channel's messages without holding it, so watching a channel never poses as its
// server. For tools; programs listen with QCopChannel.
class QCopWatch : public QObject
{
    Q_OBJECT
public:
    explicit QCopWatch(const QCString &channel, QObject *parent = nullptr);
    ~QCopWatch() override;

Q_SIGNALS:
    void received(const QCString &msg, const QByteArray &data);

private:
    QCString name;
};
