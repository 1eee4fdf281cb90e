// What one channel question costs: isRegistered (the local mirror) beside the synchronous bus
// round trip it replaces, and one send; interleaved round by round.

#include "figures.h"
#include "platform/qcopchannel.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdio>
#include <functional>

namespace
{
constexpr int rounds = 7;

// Microseconds of one call of op, over so many calls.
double usPerCall(int calls, const std::function<void()> &op)
{
    return timeMs([&] {
               for (int i = 0; i < calls; ++i)
                   op();
           }) *
           1000 / calls;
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
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QString names[] = {"org.handset.QCop.Cbench_2fserved",
                             "org.handset.QCop.CEZX_2fApplication_2f4242"};
    const QByteArray data("\x00\x00\x10\x3f\x00\x00\x00\x01", 8);
    int hits = 0;
    Samples mirror, roundTrip, send;
    interleave(rounds, {
                           [&] {
                               mirror.add(usPerCall(100000, [&, i = 0]() mutable {
                                   hits += QCopChannel::isRegistered(channels[i++ & 1]);
                               }));
                           },
                           [&] {
                               roundTrip.add(usPerCall(500, [&, i = 0]() mutable {
                                   hits += bus->isServiceRegistered(names[i++ & 1]).value();
                               }));
                           },
                           [&] {
                               send.add(usPerCall(2000, [&] {
                                   QCopChannel::send("bench/nobody", "keyMsg(int,int)", data);
                               }));
                               bus->isServiceRegistered(names[0]); // the sends drained
                           },
                       });
    printRow("channel isRegistered (local mirror)", "us", mirror,
             {"NameHasOwner bus round trip", roundTrip}, {}, {});
    printRow("channel send with an 8-byte data block", "us", send, {}, {}, {});
    return hits > 0 ? 0 : 1;
}
