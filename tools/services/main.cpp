// handset-services: the system services of the simulated handset (see services.h). Writes
// "ready" on standard output once it serves the bus and runs until SIGTERM or SIGINT, then ends
// the applications it started. Ends with status 3 at once when other services serve the bus.

#include "services.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr int otherServicesServe = 3;
int signalPipe[2];

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Turns SIGTERM and SIGINT into a clean quit of the event loop.
void quitOnSignals(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        qFatal("handset-services: no socket pair for signals");
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    quitOnSignals(app);
    HandsetServices services;
    if (!services.serving()) {
        std::fprintf(stderr, "handset-services: other handset services serve this bus\n");
        return otherServicesServe;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
