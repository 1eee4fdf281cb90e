// A short-lived process for the churn tests. It first starts itself again under the name
// "/ezxlocal/download/mystuff/churn-" + its own process id, so that its command line names the
// process it belongs to; then it ends at once, or, given "window", holds its application
// channel for a moment as a running application does and ends by itself.

#include "platform/channels.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
const int windowLifeMs = 30;
}

int main(int argc, char **argv)
{
    std::string name = "/ezxlocal/download/mystuff/churn-" + std::to_string(::getpid());
    const bool window = argc > 1 && std::strcmp(argv[1], "window") == 0;
    if (name != argv[0]) {
        char windowArgument[] = "window";
        char *const arguments[] = {name.data(), window ? windowArgument : nullptr, nullptr};
        ::execv("/proc/self/exe", arguments);
        return 127;
    }
    if (!window)
        return 0;
    QCoreApplication app(argc, argv);
    QCopChannel channel(Channel::application(::getpid()));
    QTimer::singleShot(windowLifeMs, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
