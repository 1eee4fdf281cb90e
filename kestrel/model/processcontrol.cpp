/*
 * Kills other processes, reads and sets their nice value, and waits for them to end, using POSIX
 * calls and "/proc". The functions share no state and report failure through their return value.
 * Priority is set thread by thread, since Linux keeps a nice value for each thread.
 */
#include "processcontrol.h"

#include "procfiles.h"
#include "trace.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace
{
bool isPlainThreadId(const QString &name)
{
    bool ok = false;
    const int id = name.toInt(&ok, 10);
    // Comparing with the number written back rejects forms such as "007" or "+7", which toInt()
    // accepts.
    return ok && id > 0 && name == QString::number(id);
}
} // namespace

bool killProcess(int pid)
{
    if (pid > 0 && ::kill(pid, SIGKILL) == 0) {
        traceLine(QStringLiteral("Killed a pid [%1]").arg(pid));
        return true;
    }
    traceLine(QStringLiteral("Error when kill a pid [%1]").arg(pid));
    return false;
}

std::optional<int> processPriority(int pid)
{
    if (pid <= 0)
        return std::nullopt;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, id_t(pid));
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells it from a failure.
    if (nice == -1 && errno != 0)
        return std::nullopt;
    return nice;
}

bool setProcessPriority(int pid, int value)
{
    if (pid <= 0)
        return false;
    // Deliberately the host's "/proc": a priority only ever reaches a live process.
    const QString taskFolder = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(taskFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int changed = 0;
    bool all = true;
    for (const QString &name : threads) {
        if (!isPlainThreadId(name) || threadGroupOf(pid, name.toInt()) != pid)
            continue;
        if (::setpriority(PRIO_PROCESS, id_t(name.toInt()), value) == 0)
            ++changed;
        else
            all = false;
    }
    // An empty thread list changes nothing and so counts as failure.
    return all && changed > 0;
}

bool waitForExit(int pid, const std::function<void()> &sleepOneSecond, int maxSleeps)
{
    for (int sleeps = 0; procHasCmdline(pid); ++sleeps) {
        // With maxSleeps 2 the process is looked at three times, the last time after the second
        // sleep.
        if (sleeps == maxSleeps)
            return false;
        QCoreApplication::processEvents();
        sleepOneSecond();
    }
    return true;
}
