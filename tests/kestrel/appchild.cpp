// Holds "EZX/Application/" + its own process id, as a running application does, and prints
// "ready" once it does; its arguments are there only to make its command line what a test needs.
// With "--quit-on-request" among them it ends on "quickQuit()", as an application does.

#include "platform/channels.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCopChannel channel(Channel::application(::getpid()));
    if (app.arguments().contains(QStringLiteral("--quit-on-request"))) {
        QObject::connect(&channel, &QCopChannel::received, &app, [](const QCString &msg) {
            if (msg == Message::quickQuit)
                QCoreApplication::quit();
        });
    }
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
