/*
 * Acts on other processes through system calls and turns errno into a ControlResult. Killing only
 * sends the signal and does not wait for the end. ExitWatch finds out whether a process has gone
 * by polling from the event loop, with one single-shot timer armed anew after each look.
 */
#include "model/processcontrol.h"

#include "core/trace.h"
#include "model/procfiles.h"

#include <QDir>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace
{
ControlResult resultOf(int error)
{
    switch (error) {
    case ESRCH:
        return ControlResult::NoSuchProcess;
    case EPERM:
    case EACCES:
        return ControlResult::InsufficientPermissions;
    default:
        return ControlResult::Failed;
    }
}

// Converting the number back to text rejects spellings that toInt accepts, such as "007" or "+7".
bool isPlainThreadId(const QString &name)
{
    bool ok = false;
    const int id = name.toInt(&ok, 10);
    return ok && id > 0 && name == QString::number(id);
}
} // namespace

ControlResult killProcess(int pid)
{
    // errno is read within this expression, before tracing can overwrite it.
    const ControlResult result = pid <= 0                    ? ControlResult::InvalidProcessId
                                 : ::kill(pid, SIGKILL) == 0 ? ControlResult::Success
                                                             : resultOf(errno);
    if (result == ControlResult::Success)
        traceLine(QStringLiteral("Killed a pid [%1]").arg(pid));
    else
        traceLine(QStringLiteral("Error when kill a pid [%1]").arg(pid));
    return result;
}

std::optional<int> processPriority(int pid)
{
    if (pid <= 0)
        return std::nullopt;
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells it from a failure.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, id_t(pid));
    if (nice == -1 && errno != 0)
        return std::nullopt;
    return nice;
}

ControlResult setProcessPriority(int pid, int value)
{
    if (pid <= 0)
        return ControlResult::InvalidProcessId;
    // Deliberately the host's "/proc": a priority only ever reaches a live process.
    const QString taskFolder = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(taskFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int changed = 0;
    // The first refusal is kept while the remaining threads are still tried: if the second of
    // three is refused with EPERM, two change and the result is InsufficientPermissions.
    ControlResult refused = ControlResult::Success;
    for (const QString &name : threads) {
        // An id can pass to another process after the listing, so its thread group is checked just
        // before the call.
        if (!isPlainThreadId(name) || threadGroupOf(pid, name.toInt()) != pid)
            continue;
        if (::setpriority(PRIO_PROCESS, id_t(name.toInt()), value) == 0)
            ++changed;
        else if (refused == ControlResult::Success)
            refused = resultOf(errno);
    }
    if (refused == ControlResult::Success && changed == 0)
        return ControlResult::NoSuchProcess;
    return refused;
}

ExitWatch::ExitWatch(int pid, Pace pace, QObject *parent)
    : QObject(parent), pid(pid), pace(pace), timer(new QTimer(this))
{
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &ExitWatch::look);
}

void ExitWatch::start()
{
    looked = 0;
    timer->start(0);
}

void ExitWatch::look()
{
    if (!procHasCmdline(pid)) {
        Q_EMIT ended();
        return;
    }
    // The count is compared before it grows, so looks = 50 allows 51 looks in all. The exit test
    // comes first, so a process gone by the last look still gives ended().
    if (looked++ == pace.looks) {
        Q_EMIT gaveUp();
        return;
    }
    timer->start(pace.intervalMs);
}
