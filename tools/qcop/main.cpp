// qcop: sends messages with typed arguments, listens on or watches a channel and prints what
// arrives, and tells whether a channel is registered.

#include "qcopbus.h"
#include "qcopchannel.h"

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
    "       qcop registered CHANNEL  print yes or no; exit 0 or 1\n";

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

int send(const QStringList &args)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    for (const QString &arg : args.mid(2)) {
        if (!writeArgument(out, arg)) {
            std::fprintf(stderr, "qcop: bad argument: %s\n", qPrintable(arg));
            return usage();
        }
    }
    if (!QCopBus::start())
        return 1; // the reason is on stderr already
    if (!QCopChannel::send(args[0].toUtf8(), args[1].toUtf8(), data)) {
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
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args[0];
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("send") && rest.size() >= 2)
        return send(rest);
    if (rest.size() != 1)
        return usage();
    const QCString channel = rest[0].toUtf8();
    if (command == QLatin1String("listen"))
        return printMessages<QCopChannel>(channel);
    if (command == QLatin1String("watch"))
        return printMessages<QCopWatch>(channel);
    if (command == QLatin1String("registered"))
        return registered(channel);
    return usage();
}
