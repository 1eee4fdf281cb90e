#include "platform/qcopbus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QUtf8StringView>

#include <algorithm>

namespace
{

const char busNamePrefix[] = "org.handset.QCop.C";
const char messagePath[] = "/org/handset/QCop";
const char messageInterface[] = "org.handset.QCop";
const char messageMember[] = "message";
// Channel, message, data. Qt aborts when it turns an argument of another type into a slot's
// parameter, so only signals of exactly this signature are taken.
const char messageSignature[] = "ssay";
constexpr int busNameLimit = 255;

bool keptInBusName(uchar b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
}

// What busName() gives, counted without building it: isRegistered() checks every name.
qsizetype busNameLength(const QCString &channel)
{
    qsizetype n = qsizetype(sizeof busNamePrefix) - 1;
    for (const char c : channel)
        n += keptInBusName(uchar(c)) ? 1 : 3;
    return n;
}

// The bytes of a name as a warning line can show them: printable ASCII kept, the rest \xNN.
QByteArray printable(const QByteArray &bytes)
{
    QByteArray shown;
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (b >= 0x20 && b < 0x7f && b != '\\')
            shown += c;
        else
            shown += "\\x" + QByteArray::number(b, 16).rightJustified(2, '0');
    }
    return shown;
}

// Why the bus cannot carry the text of a name, or nullptr when it can.
const char *textProblem(const QByteArray &name)
{
    if (name.contains('\0'))
        return "it holds a NUL byte";
    if (!QUtf8StringView(name).isValidUtf8())
        return "it is not UTF-8";
    return nullptr;
}

const char *channelProblem(const QCString &channel)
{
    if (channel.isEmpty())
        return "it is empty";
    if (const char *problem = textProblem(channel))
        return problem;
    if (busNameLength(channel) > busNameLimit)
        return "its bus name would exceed 255 bytes";
    return nullptr;
}

bool accepts(const char *what, const QByteArray &name, const char *problem)
{
    if (problem)
        qWarning("qcop: refused %s name \"%s\": %s", what, printable(name).constData(), problem);
    return !problem;
}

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
    bool claim(const QCString &channel)
    {
        return available() && holdName(channel, QDBusConnectionInterface::DontQueueService);
    }
    void detach(QObject *receiver, const QCString &channel, QCopBus::Role role);

private Q_SLOTS:
    void nameOwnerChanged(const QString &name, const QString &, const QString &newOwner)
    {
        QCString channel;
        if (QCopBus::channelOfBusName(name, &channel))
            mirror(channel, !newOwner.isEmpty());
    }

    void message(const QDBusMessage &signal);

private:
    struct Entry {
        QPointer<QObject> receiver;
        QCopBus::Role role;
    };

    QDBusConnection openBus();
    void subscribe();
    void mirror(const QCString &channel, bool isRegistered)
    {
        if (isRegistered)
            registered.insert(channel);
        else
            registered.remove(channel);
    }
    int listeners(const QCString &channel) const;
    bool holdName(const QCString &channel, QDBusConnectionInterface::ServiceQueueOptions queue);
    void releaseName(const QCString &channel);

    QDBusConnection connection{QString()};
    QSet<QCString> registered; // the mirror, by channel, so a question costs no encoding
    QHash<QCString, QList<Entry>> receivers;
    bool subscribed = false;
};

QPointer<Bus> theBus;

Bus *Bus::instance()
{
    if (!theBus) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) {
            qWarning("qcop: channels need an application object");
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
        qWarning("qcop: no D-Bus session bus (%s); channels are off",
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

// One match rule for every channel: arbitrary channel bytes never enter a rule, and the
// channel is picked out here.
void Bus::subscribe()
{
    if (subscribed)
        return;
    subscribed = connection.connect(QString(), messagePath, messageInterface, messageMember,
                                    messageSignature, this, SLOT(message(QDBusMessage)));
    // The bus handles a connection's messages in order: once this call is answered, the
    // subscription is in place and no message sent after attach() returns is missed.
    connection.interface()->isServiceRegistered(connection.baseService());
}

void Bus::message(const QDBusMessage &signal)
{
    const QList<QVariant> args = signal.arguments();
    if (signal.signature() != QLatin1String(messageSignature) || args.size() != 3)
        return;
    const auto it = receivers.constFind(args[0].toString().toUtf8());
    if (it == receivers.constEnd())
        return;
    const QCString msg = args[1].toString().toUtf8();
    const QByteArray data = args[2].toByteArray();
    // A receiver may delete itself or others from its slot: deliver to a snapshot and skip the
    // ones that are gone.
    const QList<Entry> snapshot = *it;
    for (const Entry &e : snapshot) {
        if (e.receiver)
            QMetaObject::invokeMethod(e.receiver, "received", Qt::DirectConnection,
                                      Q_ARG(QCString, msg), Q_ARG(QByteArray, data));
    }
}

int Bus::listeners(const QCString &channel) const
{
    const QList<Entry> entries = receivers.value(channel);
    return int(std::count_if(entries.begin(), entries.end(),
                             [](const Entry &e) { return e.role == QCopBus::Listener; }));
}

void Bus::attach(QObject *receiver, const QCString &channel, QCopBus::Role role)
{
    if (!available())
        return;
    subscribe();
    // A listener that cannot hold the name hears nothing either, so it never half works.
    if (role == QCopBus::Listener && listeners(channel) == 0 &&
        !holdName(channel, QDBusConnectionInterface::QueueService))
        return;
    receivers[channel].append({receiver, role});
}

void Bus::detach(QObject *receiver, const QCString &channel, QCopBus::Role role)
{
    const auto found = receivers.find(channel);
    if (found == receivers.end())
        return;
    QList<Entry> &entries = *found;
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry &e) {
        return e.receiver == receiver && e.role == role;
    });
    if (it == entries.end())
        return;
    entries.erase(it);
    if (entries.isEmpty())
        receivers.erase(found);
    if (role == QCopBus::Listener && listeners(channel) == 0)
        releaseName(channel);
}

// Queued, the name passes to this process when its owner lets it go; unqueued, only a name no
// other process holds is taken.
bool Bus::holdName(const QCString &channel, QDBusConnectionInterface::ServiceQueueOptions queue)
{
    const QString name = QCopBus::busName(channel);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection.interface()->registerService(name, queue,
                                                QDBusConnectionInterface::DontAllowReplacement);
    const bool taken =
        reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceNotRegistered;
    if (!reply.isValid() || (taken && queue == QDBusConnectionInterface::QueueService)) {
        qWarning("qcop: cannot listen on \"%s\" (%s)", printable(channel).constData(),
                 qPrintable(reply.error().message()));
        return false;
    }
    if (taken)
        return false;
    mirror(channel, true);
    return true;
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
        if (keptInBusName(b)) {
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
    // Only the one spelling busName() gives is a channel's name, and only of a channel that
    // could be listened on.
    if (busName(decoded) != name || channelProblem(decoded))
        return false;
    *channel = decoded;
    return true;
}

bool acceptsChannel(const QCString &channel)
{
    return accepts("channel", channel, channelProblem(channel));
}

bool acceptsMessage(const QCString &msg)
{
    return accepts("message", msg, textProblem(msg));
}

bool start()
{
    Bus *bus = Bus::instance();
    return bus && bus->available();
}

bool isRegistered(const QCString &channel)
{
    Bus *bus = Bus::instance();
    return bus && acceptsChannel(channel) && bus->isRegistered(channel);
}

bool claim(const QCString &channel)
{
    Bus *bus = Bus::instance();
    return bus && acceptsChannel(channel) && bus->claim(channel);
}

QList<QCString> registeredChannels()
{
    Bus *bus = Bus::instance();
    return bus ? bus->registeredChannels() : QList<QCString>();
}

bool send(const QCString &channel, const QCString &msg, const QByteArray &data)
{
    Bus *bus = Bus::instance();
    return bus && acceptsChannel(channel) && acceptsMessage(msg) && bus->send(channel, msg, data);
}

void attach(QObject *receiver, const QCString &channel, Role role)
{
    Bus *bus = Bus::instance();
    if (bus && acceptsChannel(channel))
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
