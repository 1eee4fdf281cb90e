// Listens on the channel of its first argument and never runs its event loop: it prints
// "ready" once it listens and then waits for its standard input to close.

#include "platform/qcopchannel.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QCoreApplication app(argc, argv);
    QCopChannel channel(argv[1]);
    std::puts("ready");
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
