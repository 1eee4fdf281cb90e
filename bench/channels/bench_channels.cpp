// What one channel question costs: isRegistered (the local mirror) beside the synchronous bus
// round trip it replaces, and one send.

#include "qcopchannel.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace
{

// Runs op `times` times and prints the cost of one run.
void measure(const char *what, int times, const std::function<void()> &op)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < times; ++i)
        op();
    const double ns = double(clock.nsecsElapsed()) / times;
    std::printf("%-44s %10.0f ns per call (%d calls)\n", what, ns, times);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A registered channel and an unregistered one, as a process scan meets both.
    QCopChannel served("bench/served");
    if (!QCopChannel::isRegistered("bench/served")) {
        std::fprintf(stderr, "bench_channels: no session bus\n");
        return 1;
    }
    const QCString channels[] = {"bench/served", "EZX/Application/4242"};
    int hits = 0;

    measure("isRegistered (mirror)", 1000000,
            [&, i = 0]() mutable { hits += QCopChannel::isRegistered(channels[i++ & 1]); });

    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QString names[] = {"org.handset.QCop.Cbench_2fserved",
                             "org.handset.QCop.CEZX_2fApplication_2f4242"};
    measure("NameHasOwner (synchronous bus round trip)", 5000,
            [&, i = 0]() mutable { hits += bus->isServiceRegistered(names[i++ & 1]).value(); });

    const QByteArray data("\x00\x00\x10\x3f\x00\x00\x00\x01", 8);
    measure("send with an 8-byte data block", 20000,
            [&] { QCopChannel::send("bench/nobody", "keyMsg(int,int)", data); });
    QDBusConnection::sessionBus().interface()->isServiceRegistered(names[0]); // drain sends

    std::printf("(%d registered answers)\n", hits);
    return 0;
}
