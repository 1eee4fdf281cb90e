// The command `./handset kestrel` with nothing to build and no display, from its start to the
// task manager's window mapped on the session's virtual X server (the display is the bench's
// choice, the cookie the session's own), beside a bare Xvfb start to its first answer; and what
// the command checks: the no-op build (beside the session's screen, bus and tree) and the
// installed packages (before anything, queried only when dpkg's database changed since the last
// check that found them all). Each run has a state folder of its own under a temporary folder;
// the first run, which copies the handset tree there, is not counted. The session runs in a
// process group of its own, which the bench ends once the window is there. Interleaved round by
// round.

#include "figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{
constexpr int rounds = 7;
const char programClass[] = "kestrel";

// A display number that no X server holds now, so that the session's screen is known before it
// starts.
int freeDisplay()
{
    for (int number = 900 + ::getpid() % 90;; ++number) {
        struct stat seen;
        const std::string n = std::to_string(number);
        if (::stat(("/tmp/.X" + n + "-lock").c_str(), &seen) != 0 &&
            ::stat(("/tmp/.X11-unix/X" + n).c_str(), &seen) != 0)
            return number;
    }
}

pid_t startSession(const std::string &state, int display)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("HANDSET_STATE", state.c_str(), 1);
    ::setenv("HANDSET_DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    ::execl(HANDSET_COMMAND, HANDSET_COMMAND, "kestrel", nullptr);
    ::_exit(127);
}

// The session's X cookie file, once its run folder holds one.
std::string cookieFile(const std::string &state)
{
    const QStringList runs = QDir(QString::fromStdString(state + "/run"))
                                 .entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &run : runs) {
        const std::string file = state + "/run/" + run.toStdString() + "/xauthority";
        struct stat seen;
        if (::stat(file.c_str(), &seen) == 0 && seen.st_size > 0)
            return file;
    }
    return {};
}

// Whether the session has ended, leaving it to be reaped.
bool ended(pid_t session)
{
    siginfo_t info{};
    return ::waitid(P_PID, id_t(session), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == session;
}

// A connection to the session's X server, once it answers; null when ten seconds passed first.
xcb_connection_t *connectToSession(const std::string &state, int display, pid_t session)
{
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    const std::string name = ":" + std::to_string(display);
    for (int tries = 0; tries < 10000; ++tries) {
        struct stat seen;
        const std::string cookie = cookieFile(state);
        if (!cookie.empty() && ::stat(socket.c_str(), &seen) == 0) {
            ::setenv("XAUTHORITY", cookie.c_str(), 1);
            xcb_connection_t *connection = xcb_connect(name.c_str(), nullptr);
            if (!xcb_connection_has_error(connection))
                return connection;
            xcb_disconnect(connection);
        }
        if (ended(session))
            return nullptr;
        ::usleep(1000);
    }
    return nullptr;
}

// Whether window is the program's own (its WM_CLASS instance).
bool isProgramWindow(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
        nullptr);
    if (!reply)
        return false;
    const int length = xcb_get_property_value_length(reply);
    const char *value = static_cast<const char *>(xcb_get_property_value(reply));
    const bool ours = length > 0 && std::strncmp(value, programClass, size_t(length)) == 0;
    std::free(reply);
    return ours;
}

// Whether a window of the program is mapped among the root's children now.
bool programWindowMapped(xcb_connection_t *connection, xcb_window_t root)
{
    xcb_query_tree_reply_t *tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return false;
    bool mapped = false;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !mapped; ++i) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED &&
                 isProgramWindow(connection, children[i]);
        std::free(attributes);
    }
    std::free(tree);
    return mapped;
}

// Waits until the program maps its window on the session's screen: the root's map events from
// the moment of the connection, and the windows already there. False when the server went away.
bool waitForWindow(const std::string &state, int display, pid_t session)
{
    xcb_connection_t *connection = connectToSession(state, display, session);
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    bool mapped = programWindowMapped(connection, root);
    while (!mapped) {
        xcb_generic_event_t *event = xcb_wait_for_event(connection);
        if (!event)
            break;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            mapped = isProgramWindow(connection,
                                     reinterpret_cast<xcb_map_notify_event_t *>(event)->window);
        std::free(event);
    }
    xcb_disconnect(connection);
    return mapped;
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
    const int display = freeDisplay();
    bool shown = false;
    pid_t session = -1;
    const double ms = timeMs([&] {
        session = startSession(state, display);
        shown = waitForWindow(state, display, session);
    });
    endSession(session);
    if (!shown) {
        std::fprintf(stderr, "bench_session: ./handset kestrel mapped no window\n");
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
    printRow("headless ./handset kestrel, command to window mapped (built)", "ms", ms,
             {"bare Xvfb to first answer", xvfb}, {}, {Aim::Peer, 4.0});
    printRow("no-op build check of ./handset (ninja, nothing to do)", "ms", build, {}, {}, {});
    printRow("package check of ./handset once dpkg's database changed (dpkg-query)", "ms", packages,
             {}, {}, {});
    return 0;
}
