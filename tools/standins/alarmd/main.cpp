// alarmd: a background program without a window. It serves no channel and shows nothing; it
// runs until SIGTERM or SIGINT, on which it ends its event loop and exits with status 0, and
// says nothing unless it fails.

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

int signalPipe[2] = {-1, -1};

// Only what is safe in a signal handler: the number goes to the event loop through a socket.
void forwardSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

bool catchEndSignals()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!catchEndSignals()) {
        std::perror("alarmd: cannot catch SIGTERM and SIGINT");
        return 1;
    }
    QSocketNotifier ending(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&ending, &QSocketNotifier::activated, &app, [] {
        char number = 0;
        [[maybe_unused]] const ssize_t got = read(signalPipe[0], &number, 1);
        QCoreApplication::quit();
    });
    return app.exec();
}
