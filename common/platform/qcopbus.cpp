#include "qcopbus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <algorithm>
#include <cstdio>

namespace
{

const char busNamePrefix[] = "org.handset.QCop.C";
const char messagePath[] = "/org/handset/QCop";
const char messageInterface[] = "org.handset.QCop";
const char messageMember[] = "message";

// The one bus subscription of a channel in this process, shared by its listeners and watchers.
class ChannelHook : public QObject
{
    Q_OBJECT
public:
    ChannelHook(const QCString &channel, QObject *parent) : QObject(parent), channel(channel) {}

    struct Entry {
        QPointer<QObject> receiver;
        QCopBus::Role role;
    };
    QList<Entry> entries;
    const QCString channel;

    int listeners() const
    {
        int n = 0;
        for (const Entry &e : entries)
            n += e.role == QCopBus::Listener;
        return n;
    }

public Q_SLOTS:
    void message(const QString &channelName, const QString &msg, const QByteArray &data)
    {
        if (channelName.toUtf8() != channel)
            return;
        const QCString msgBytes = msg.toUtf8();
        // A receiver may delete itself or others from its slot: deliver to a snapshot and
        // skip the ones that are gone.
        const QList<Entry> snapshot = entries;
        for (const Entry &e : snapshot) {
            if (e.receiver)
                QMetaObject::invokeMethod(e.receiver, "received", Qt::DirectConnection,
                                          Q_ARG(QCString, msgBytes), Q_ARG(QByteArray, data));
        }
    }
};

class Bus : public QObject
{
    Q_OBJECT
public:
    static Bus *instance();

    explicit Bus(QObject *parent) : QObject(parent) { connection = openBus(); }

    bool available() const { return connection.isConnected(); }

    bool isRegistered(const QCString &channel) const { return registered.contains(channel); }

    QList<QCString> registeredChannels() const { return registered.values(); }

    bool send(const QCString &channel, const QCString &msg, const QByteArray &data)
    {
        if (!available())
            return false;
        QDBusMessage signal =
            QDBusMessage::createSignal(messagePath, messageInterface, messageMember);
        signal << QString::fromUtf8(channel) << QString::fromUtf8(msg) << data;
        return connection.send(signal);
    }

    void attach(QObject *receiver, const QCString &channel, QCopBus::Role role);
    void detach(QObject *receiver, const QCString &channel, QCopBus::Role role);

private Q_SLOTS:
    void nameOwnerChanged(const QString &name, const QString &, const QString &newOwner)
    {
        QCString channel;
        if (QCopBus::channelOfBusName(name, &channel))
            mirror(channel, !newOwner.isEmpty());
    }

private:
    QDBusConnection openBus();
    void mirror(const QCString &channel, bool isRegistered)
    {
        if (isRegistered)
            registered.insert(channel);
        else
            registered.remove(channel);
    }
    void holdName(const QCString &channel);
    void releaseName(const QCString &channel);

    QDBusConnection connection{QString()};
    QSet<QCString> registered; // the mirror, by channel, so a question costs no encoding
    QHash<QCString, ChannelHook *> hooks;
};

QPointer<Bus> theBus;

Bus *Bus::instance()
{
    if (!theBus) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) {
            std::fprintf(stderr, "qcop: channels need an application object\n");
            return nullptr;
        }
        theBus = new Bus(app);
    }
    return theBus;
}

QDBusConnection Bus::openBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "qcop: no D-Bus session bus (%s); channels are off\n",
                     qPrintable(bus.lastError().message()));
        return bus;
    }
    // Subscribe before listing, so no change between the two is missed; the queued signals
    // that repeat what the list already shows leave the mirror as it is.
    bus.connect("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameOwnerChanged", this, SLOT(nameOwnerChanged(QString, QString, QString)));
    const QDBusReply<QStringList> list = bus.interface()->registeredServiceNames();
    for (const QString &name : list.value()) {
        QCString channel;
        if (QCopBus::channelOfBusName(name, &channel))
            registered.insert(channel);
    }
    return bus;
}

void Bus::attach(QObject *receiver, const QCString &channel, QCopBus::Role role)
{
    if (!available())
        return;
    ChannelHook *hook = hooks.value(channel);
    if (!hook) {
        hook = new ChannelHook(channel, this);
        connection.connect(QString(), messagePath, messageInterface, messageMember,
                           {QString::fromUtf8(channel)}, QString(), hook,
                           SLOT(message(QString, QString, QByteArray)));
        hooks.insert(channel, hook);
        // The bus handles a connection's messages in order: once this call is answered, the
        // subscription is in place and no message sent after attach() returns is missed.
        if (role == QCopBus::Watcher)
            connection.interface()->isServiceRegistered(connection.baseService());
    }
    hook->entries.append({receiver, role});
    if (role == QCopBus::Listener && hook->listeners() == 1)
        holdName(channel);
}

void Bus::detach(QObject *receiver, const QCString &channel, QCopBus::Role role)
{
    ChannelHook *hook = hooks.value(channel);
    if (!hook)
        return;
    const auto it =
        std::find_if(hook->entries.begin(), hook->entries.end(), [&](const ChannelHook::Entry &e) {
            return e.receiver == receiver && e.role == role;
        });
    if (it == hook->entries.end())
        return;
    hook->entries.erase(it);
    if (role == QCopBus::Listener && hook->listeners() == 0)
        releaseName(channel);
    if (hook->entries.isEmpty()) {
        connection.disconnect(QString(), messagePath, messageInterface, messageMember,
                              {QString::fromUtf8(channel)}, QString(), hook,
                              SLOT(message(QString, QString, QByteArray)));
        hooks.remove(channel);
        hook->deleteLater(); // it may be delivering right now
    }
}

void Bus::holdName(const QCString &channel)
{
    const QString name = QCopBus::busName(channel);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection.interface()->registerService(name, QDBusConnectionInterface::QueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceNotRegistered) {
        std::fprintf(stderr, "qcop: cannot listen on %s (%s)\n", channel.constData(),
                     qPrintable(reply.error().message()));
        return;
    }
    mirror(channel, true);
}

void Bus::releaseName(const QCString &channel)
{
    const QString name = QCopBus::busName(channel);
    connection.interface()->unregisterService(name);
    // Another process may be queued for the name and own it now.
    mirror(channel, connection.interface()->isServiceRegistered(name).value());
}

} // namespace

namespace QCopBus
{

QString busName(const QCString &channel)
{
    static const char hex[] = "0123456789abcdef";
    QString name = QLatin1String(busNamePrefix);
    for (const char c : channel) {
        const uchar b = uchar(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
            name += QLatin1Char(c);
        } else {
            name += QLatin1Char('_');
            name += QLatin1Char(hex[b >> 4]);
            name += QLatin1Char(hex[b & 0xf]);
        }
    }
    return name;
}

bool channelOfBusName(const QString &name, QCString *channel)
{
    if (!name.startsWith(QLatin1String(busNamePrefix)))
        return false;
    const QByteArray encoded = name.mid(int(sizeof busNamePrefix) - 1).toLatin1();
    QCString decoded;
    for (int i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '_') {
            decoded += char(encoded.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            decoded += encoded[i];
        }
    }
    // Only the one spelling busName() gives is a channel's name.
    if (busName(decoded) != name)
        return false;
    *channel = decoded;
    return true;
}

bool start()
{
    Bus *bus = Bus::instance();
    return bus && bus->available();
}

bool isRegistered(const QCString &channel)
{
    Bus *bus = Bus::instance();
    return bus && bus->isRegistered(channel);
}

QList<QCString> registeredChannels()
{
    Bus *bus = Bus::instance();
    return bus ? bus->registeredChannels() : QList<QCString>();
}

bool send(const QCString &channel, const QCString &msg, const QByteArray &data)
{
    Bus *bus = Bus::instance();
    return bus && bus->send(channel, msg, data);
}

void attach(QObject *receiver, const QCString &channel, Role role)
{
    if (Bus *bus = Bus::instance())
        bus->attach(receiver, channel, role);
}

void detach(QObject *receiver, const QCString &channel, Role role)
{
    if (theBus)
        theBus->detach(receiver, channel, role);
}

} // namespace QCopBus

QCopWatch::QCopWatch(const QCString &channel, QObject *parent) : QObject(parent), name(channel)
{
    QCopBus::attach(this, name, QCopBus::Watcher);
}

QCopWatch::~QCopWatch()
{
    QCopBus::detach(this, name, QCopBus::Watcher);
}

#include "qcopbus.moc"
