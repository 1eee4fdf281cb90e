// The command `./handset kestrel` with nothing to build and no display, from its start to the
// task manager's window built (its trace "CreateWindow: end"; the first frame follows in the
// same turn of its event loop), beside a bare Xvfb start to its first answer; and what the
// command checks before it starts anything: the no-op build and the installed packages (queried
// only when dpkg's database changed since the last check that found them all). Each run has a
// state folder of its own under a temporary folder; the first run, which copies the handset tree
// there, is not counted. The session runs in a process group of its own, which the bench ends
// once the window is there. Interleaved round by round.

#include "figures.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{
constexpr int rounds = 7;
const char windowBuilt[] = "CreateWindow: end";

// The command's output goes to the write end of pipe.
pid_t startSession(const std::string &state, const int pipe[2])
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setpgid(0, 0);
    ::dup2(pipe[1], 1);
    ::close(pipe[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("HANDSET_STATE", state.c_str(), 1);
    ::execl(HANDSET_COMMAND, HANDSET_COMMAND, "kestrel", nullptr);
    ::_exit(127);
}

// Reads the session's output until the window is built; false when the session ended or ten
// seconds passed first.
bool waitForWindow(int output)
{
    std::string seen;
    char bytes[4096];
    pollfd wanted{output, POLLIN, 0};
    while (seen.find(windowBuilt) == std::string::npos) {
        if (::poll(&wanted, 1, 10000) <= 0)
            return false;
        const ssize_t got = ::read(output, bytes, sizeof bytes);
        if (got <= 0)
            return false;
        seen.append(bytes, size_t(got));
    }
    return true;
}

// Ends the session's process group (the bench's own child and what it started) and reaps it.
void endSession(pid_t session)
{
    ::kill(-session, SIGTERM);
    for (int tries = 0; tries < 200; ++tries) {
        if (::waitpid(session, nullptr, WNOHANG) == session)
            return;
        ::usleep(50000);
    }
    ::kill(-session, SIGKILL);
    ::waitpid(session, nullptr, 0);
}

// Seconds from the command to the window; the bench ends when it never came.
double commandToWindow(const std::string &state)
{
    int ends[2];
    if (::pipe(ends) != 0)
        std::exit(1);
    bool shown = false;
    pid_t session = -1;
    const double ms = timeMs([&] {
        session = startSession(state, ends);
        ::close(ends[1]);
        shown = waitForWindow(ends[0]);
    });
    endSession(session);
    ::close(ends[0]);
    if (!shown) {
        std::fprintf(stderr, "bench_session: ./handset kestrel showed no window\n");
        std::exit(1);
    }
    return ms / 1000;
}
// Milliseconds from starting a bare Xvfb to its first answer to a client.
double bareXvfbMs()
{
    int numbers[2];
    if (::pipe(numbers) != 0)
        std::exit(1);
    pid_t server = -1;
    const double ms = timeMs([&] {
        server = ::fork();
        if (server == 0) {
            ::close(numbers[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            const std::string fd = std::to_string(numbers[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                     "320x240x24", nullptr);
            ::_exit(127);
        }
        ::close(numbers[1]);
        char number[16] = {};
        const ssize_t got = ::read(numbers[0], number, sizeof number - 1);
        if (got <= 0)
            return;
        const std::string display = ":" + std::string(number, size_t(got - 1));
        xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
    });
    ::close(numbers[0]);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    return ms;
}

// Milliseconds of a shell command, its output to /dev/null.
double shellMs(const std::string &command)
{
    return timeMs([&] { runPeer({"sh", "-c", command + " >/dev/null 2>&1"}); });
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    static const QTemporaryDir dir; // removed by std::exit too
    if (!dir.isValid())
        return 1;
    const std::string state = dir.path().toStdString() + "/state";
    commandToWindow(state); // copies the tree, not counted
    const std::string top = HANDSET_TOP;
    Samples ms, xvfb, build, packages;
    interleave(rounds,
               {
                   [&] { ms.add(commandToWindow(state) * 1000); },
                   [&] { xvfb.add(bareXvfbMs()); },
                   [&] { build.add(shellMs("ninja -C " + top + "/build simulated_handset")); },
                   [&] {
                       packages.add(shellMs("dpkg-query -W -f='${db:Status-Status}\\n' "
                                            "$(sed -n '/^packages=(/,/^)/p' " +
                                            top + "/handset | sed '1d;$d')"));
                   },
               });
    printRow("headless ./handset kestrel, command to window (built)", "ms", ms,
             {"bare Xvfb to first answer", xvfb}, {}, {Aim::Peer, 4.0});
    printRow("no-op build check of ./handset (ninja, nothing to do)", "ms", build, {}, {}, {});
    printRow("package check of ./handset once dpkg's database changed (dpkg-query)", "ms", packages,
             {}, {}, {});
    return 0;
}
