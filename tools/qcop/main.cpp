// qcop: sends messages with typed arguments, listens on or watches a channel and prints what
// arrives, and tells whether a channel is registered.

#include "platform/qcopbus.h"
#include "platform/qcopchannel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QUuid>

#include <cstdio>

namespace
{

const char usageText[] =
    "usage: qcop send CHANNEL MESSAGE [ARG...]   ARG: int:N | str:TEXT | uuid:{...}\n"
    "       qcop listen CHANNEL      hold the channel and print each message\n"
    "       qcop watch CHANNEL       print each message without holding the channel\n"
    "       qcop registered CHANNEL  print yes or no; exit 0 or 1\n"
    "A channel or message name the bus cannot carry is refused with exit status 2.\n";

int usage()
{
    std::fputs(usageText, stderr);
    return 2;
}

// Writes one typed argument to the data block; false when it is not of a known form.
bool writeArgument(QDataStream &out, const QString &arg)
{
    const QString value = arg.mid(arg.indexOf(QLatin1Char(':')) + 1);
    if (arg.startsWith(QLatin1String("int:"))) {
        bool ok = false;
        const qint32 n = value.toInt(&ok);
        if (ok)
            out << n;
        return ok;
    }
    if (arg.startsWith(QLatin1String("str:"))) {
        out << value;
        return true;
    }
    if (arg.startsWith(QLatin1String("uuid:"))) {
        const QUuid uuid = QUuid::fromString(value);
        if (uuid.isNull() && value != QUuid().toString() &&
            value != QUuid().toString(QUuid::WithoutBraces))
            return false;
        out << uuid;
        return true;
    }
    return false;
}

// Channel and message names are taken as the bytes given, so a name is never changed into
// another on its way; the bus refuses the ones it cannot carry.
int send(const QList<QByteArray> &args)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    for (const QByteArray &bytes : args.mid(2)) {
        const QString arg = QString::fromLocal8Bit(bytes);
        if (!writeArgument(out, arg)) {
            std::fprintf(stderr, "qcop: bad argument: %s\n", qPrintable(arg));
            return usage();
        }
    }
    if (!QCopBus::acceptsChannel(args[0]) || !QCopBus::acceptsMessage(args[1]))
        return 2;
    if (!QCopBus::start())
        return 1; // the reason is on stderr already
    if (!QCopChannel::send(args[0], args[1], data)) {
        std::fprintf(stderr, "qcop: message not sent\n");
        return 1;
    }
    return 0;
}

void print(const QCString &msg, const QByteArray &data)
{
    std::printf("%s %s\n", msg.constData(), data.toHex().constData());
    std::fflush(stdout);
}

// Prints every message of the channel until the process is ended. The listener (or watcher)
// is created as R with the channel.
template <typename R> int printMessages(const QCString &channel)
{
    if (!QCopBus::start())
        return 1; // the reason is on stderr already
    R receiver(channel);
    QObject::connect(&receiver, &R::received, print);
    return QCoreApplication::exec();
}

int registered(const QCString &channel)
{
    const bool yes = QCopChannel::isRegistered(channel);
    std::puts(yes ? "yes" : "no");
    return yes ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<QByteArray> args;
    for (int i = 1; i < argc; ++i)
        args << QByteArray(argv[i]);
    if (args.isEmpty())
        return usage();
    const QByteArray command = args[0];
    const QList<QByteArray> rest = args.mid(1);
    if (command == "send" && rest.size() >= 2)
        return send(rest);
    if (rest.size() != 1 || (command != "listen" && command != "watch" && command != "registered"))
        return usage();
    const QCString channel = rest[0];
    if (!QCopBus::acceptsChannel(channel))
        return 2;
    if (command == "listen")
        return printMessages<QCopChannel>(channel);
    if (command == "watch")
        return printMessages<QCopWatch>(channel);
    return registered(channel);
}
