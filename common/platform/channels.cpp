/*
 * Turns typed values into message blocks and back, and sends them on QCop channels. A sender picks
 * the channel and message name, has the matching write function build the block where there is
 * data, and returns what the send gives. The read function for the same message yields a value
 * only if the block was used up exactly. Writers and readers must therefore keep the same fields
 * in the same order.
 */
#include "platform/channels.h"

#include <QDataStream>
#include <QIODevice>

namespace
{

// The fold writes the arguments left to right with no separators: writeInt(-5001) gives the four
// bytes FF FF EC 77.
template <typename... Values> QByteArray write(const Values &...values)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    (out << ... << values);
    return data;
}

// Reads the values and checks that they were the whole block.
template <typename... Values> bool readWhole(const QByteArray &data, Values &...values)
{
    QDataStream in(data);
    (in >> ... >> values);
    // A short block fails the status and a long one atEnd(): readInt() on an eight-byte key block
    // reads four bytes and refuses it for the rest.
    return in.status() == QDataStream::Ok && in.atEnd();
}

template <typename Value> std::optional<Value> readOne(const QByteArray &data)
{
    Value value{};
    if (!readWhole(data, value))
        return std::nullopt;
    return value;
}

} // namespace

QCString Channel::application(qint64 pid)
{
    return applicationPrefix + QCString::number(pid);
}

QByteArray Message::writeInt(qint32 n)
{
    return write(n);
}

QByteArray Message::writeKey(const Key &key)
{
    return write(key.code, key.type);
}

QByteArray Message::writeUuid(const QUuid &id)
{
    return write(id);
}

QByteArray Message::writeDocument(const Document &document)
{
    // Both fields are strings, so swapping them here alone would still read back without an error,
    // each in the other's place.
    return write(document.path, document.mimeType);
}

QByteArray Message::writeText(const QString &text)
{
    return write(text);
}

bool Message::readNothing(const QByteArray &data)
{
    return data.isEmpty();
}

std::optional<qint32> Message::readInt(const QByteArray &data)
{
    return readOne<qint32>(data);
}

std::optional<Message::Key> Message::readKey(const QByteArray &data)
{
    Key key;
    // A four-byte block fills code before type fails, so the half-read key is dropped whole.
    if (!readWhole(data, key.code, key.type))
        return std::nullopt;
    return key;
}

std::optional<QUuid> Message::readUuid(const QByteArray &data)
{
    return readOne<QUuid>(data);
}

std::optional<Message::Document> Message::readDocument(const QByteArray &data)
{
    Document document;
    if (!readWhole(data, document.path, document.mimeType))
        return std::nullopt;
    return document;
}

std::optional<QString> Message::readText(const QByteArray &data)
{
    return readOne<QString>(data);
}

bool Channel::sendRaise(qint64 pid)
{
    return QCopChannel::send(application(pid), Message::raise);
}

bool Channel::sendQuickQuit(qint64 pid)
{
    return QCopChannel::send(application(pid), Message::quickQuit);
}

bool Channel::sendReturnToIdle(qint32 code)
{
    return QCopChannel::send(system, Message::returnToIdleRequest, Message::writeInt(code));
}

// Takes a full channel name, as application() builds it, where sendRaise() takes a process id.
bool Channel::sendApplicationReturnToIdle(const QCString &applicationChannel, qint32 code)
{
    return QCopChannel::send(applicationChannel, Message::returnToIdle, Message::writeInt(code));
}

bool Channel::sendKey(const Message::Key &key)
{
    return QCopChannel::send(hardKeys, Message::key, Message::writeKey(key));
}

bool Channel::sendLaunch(const QUuid &appId)
{
    return QCopChannel::send(launcher, Message::launch, Message::writeUuid(appId));
}

bool Channel::sendOpenDocument(const Message::Document &document)
{
    return QCopChannel::send(launcher, Message::openDocument, Message::writeDocument(document));
}

bool Channel::sendShow()
{
    return QCopChannel::send(taskManager, Message::show);
}

bool Channel::sendNewShow()
{
    return QCopChannel::send(taskManager, Message::newShow);
}

bool Channel::sendHide()
{
    return QCopChannel::send(sdlPrograms, Message::hide);
}

bool Channel::sendSync(const QString &mark)
{
    return QCopChannel::send(services, Message::sync, Message::writeText(mark));
}
