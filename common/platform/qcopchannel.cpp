/*
 * Forwards the channel API to QCopBus, which keeps all the shared state. An object attaches itself
 * as a listener when it is built and detaches when it is destroyed; the static functions pass
 * their arguments on.
 */
#include "platform/qcopchannel.h"

#include "platform/qcopbus.h"

QCopChannel::QCopChannel(const QCString &channel, QObject *parent) : QObject(parent), name(channel)
{
    QCopBus::attach(this, name, QCopBus::Listener);
}

QCopChannel::~QCopChannel()
{
    QCopBus::detach(this, name, QCopBus::Listener);
}

QCopChannel *QCopChannel::claim(const QCString &channel, QObject *parent)
{
    if (!QCopBus::claim(channel))
        return nullptr;
    // This process holds the bus name by now, and the new listener's attach keeps it.
    return new QCopChannel(channel, parent);
}

bool QCopChannel::isRegistered(const QCString &channel)
{
    return QCopBus::isRegistered(channel);
}

QList<QCString> QCopChannel::registeredChannels()
{
    return QCopBus::registeredChannels();
}

bool QCopChannel::send(const QCString &channel, const QCString &msg)
{
    return QCopBus::send(channel, msg, QByteArray());
}

bool QCopChannel::send(const QCString &channel, const QCString &msg, const QByteArray &data)
{
    return QCopBus::send(channel, msg, data);
}
