/*
 * Spawns a program and turns its end into the signal ended() without blocking the event loop.
 * start() builds the argument list and the spawn settings, then watches a process descriptor, or
 * polls with a timer where none can be had. Both lead to reap(), which collects the exit status
 * and clears pid. A pid above 0 therefore means a child not yet reaped, whose number the kernel
 * cannot have given to another process. The output, working folder and kept descriptors take
 * effect only if set before start().
 */
#include "application/childrun.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

// How long a child asked to end may take before it is killed.
constexpr int KillAfterMs = 2000;
// Where the kernel gives no process descriptor, how often the end is looked for.
constexpr int PollMs = 20;

// Holds the spawn settings and frees them on every return path of start(). Ignored and blocked
// signals would otherwise pass through exec to the child, which might then not react to SIGTERM.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
};

// Gives -1 where the headers or the running kernel lack pidfd_open; start() then polls.
int openProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    static_cast<void>(pid);
    return -1;
#endif
}

// Drops every input event while it lives.
class InputBlocker : public QObject
{
public:
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Installed on the application object, the filter meets events before their receivers do.
        // Other types pass, so painting and timers go on.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

ChildRun::ChildRun(const QByteArray &program, const QList<QByteArray> &arguments, QObject *parent)
    : QObject(parent), program(program), arguments(arguments)
{
}

ChildRun::~ChildRun()
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, WNOHANG);
    if (pidFd >= 0)
        ::close(pidFd);
}

void ChildRun::setOutput(int fd)
{
    output = fd;
    // Needed since output already starts as Discard: only this flag tells discarded output from
    // inherited output.
    outputInherited = false;
}

void ChildRun::keepOpen(int fd)
{
    keptOpen << fd;
}

void ChildRun::setWorkingFolder(const QByteArray &folder)
{
    workingFolder = folder;
}

bool ChildRun::start()
{
    std::vector<char *> argv;
    // posix_spawnp takes writable char pointers ending in a null one, so these copies must live
    // until it returns.
    QByteArray name = program;
    QList<QByteArray> args = arguments;
    argv.push_back(name.data());
    for (QByteArray &argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    if (!outputInherited) {
        if (output >= 0)
            posix_spawn_file_actions_adddup2(&setup.actions, output, 1);
        else
            posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
        // The child applies the actions in the order they were added, so 2 copies the already
        // redirected 1.
        posix_spawn_file_actions_adddup2(&setup.actions, 1, 2);
    }
    // A descriptor duplicated onto itself loses its close-on-exec flag.
    for (const int fd : keptOpen)
        posix_spawn_file_actions_adddup2(&setup.actions, fd, fd);
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.constData());

    pid_t child = 0;
    if (posix_spawnp(&child, name.constData(), &setup.actions, &setup.attributes, argv.data(),
                     environ) != 0)
        return false;
    pid = child;
    pidFd = openProcessDescriptor(pid);
    if (pidFd >= 0) {
        ::fcntl(pidFd, F_SETFD, FD_CLOEXEC);
        endNotifier = new QSocketNotifier(pidFd, QSocketNotifier::Read, this);
        connect(endNotifier, &QSocketNotifier::activated, this, &ChildRun::reap);
    } else {
        endPoll = new QTimer(this);
        connect(endPoll, &QTimer::timeout, this, &ChildRun::reap);
        endPoll->start(PollMs);
    }
    return true;
}

void ChildRun::stop()
{
    if (pid <= 0)
        return;
    stopRequested = true;
    // The request first: a stopped child goes on only to meet it.
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT);
    if (!killTimer) {
        killTimer = new QTimer(this);
        killTimer->setSingleShot(true);
        connect(killTimer, &QTimer::timeout, this, [this] {
            if (pid > 0)
                ::kill(pid, SIGKILL);
        });
    }
    // A repeated stop() starts the two seconds afresh on the same timer.
    killTimer->start(KillAfterMs);
}

void ChildRun::reap()
{
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    // Still running, or interrupted: the notifier or the timer calls again. Any other failure
    // counts as an end without success, leaving exitStatus at -1.
    if (done == 0 || (done < 0 && errno == EINTR))
        return;
    exited = done == pid && WIFEXITED(status);
    exitStatus = exited ? WEXITSTATUS(status) : -1;
    pid = 0;
    // The descriptor stays readable once the child has ended, so the notifier is silenced before
    // the close.
    if (endNotifier)
        endNotifier->setEnabled(false);
    if (endPoll)
        endPoll->stop();
    if (killTimer)
        killTimer->stop();
    if (pidFd >= 0)
        ::close(pidFd);
    pidFd = -1;
    Q_EMIT ended();
}

bool ChildRun::runWithoutInput()
{
    if (!start())
        return false;
    InputBlocker blocker;
    QEventLoop loop;
    // reap() runs only from the event loop, so the end cannot slip by between start() and this
    // connection.
    connect(this, &ChildRun::ended, &loop, &QEventLoop::quit);
    if (isRunning())
        loop.exec();
    return true;
}

bool ChildRun::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
