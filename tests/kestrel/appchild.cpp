// Holds "EZX/Application/" + its own process id, as a running application does, and prints
// "ready" once it does; its arguments are there only to make its command line what a test needs.

#include "channels.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCopChannel channel(Channel::application(::getpid()));
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
