#pragma once

#include <QObject>

#include <optional>

class QTimer;

// What the task manager does to another process. Every call refuses a process id that is not
// a positive number: 0 and -1 would reach a whole process group or every process.

// What an action on a process came to.
enum class ControlResult {
    Success,
    NoSuchProcess,           // it ended, or never was
    InsufficientPermissions, // the system refused it to the task manager
    InvalidProcessId,        // not a plain positive process id
    Failed,                  // any other refusal
};

// Sends SIGKILL; traces the outcome.
[[nodiscard]] ControlResult killProcess(int pid);

// The process's nice value, nothing when it cannot be read.
std::optional<int> processPriority(int pid);

// Gives every thread of the process the nice value. The threads are read from the kernel's own
// "/proc/<pid>/task" (never a simulated tree), each one only while its "Tgid" is that process.
// Success only when every thread took it.
[[nodiscard]] ControlResult setProcessPriority(int pid, int value);

// Watches a process asked to quit, in the event loop: looks at once whether it still has a
// command line, then every intervalMs, at most looks times after the first.
class ExitWatch : public QObject
{
    Q_OBJECT
public:
    struct Pace {
        int intervalMs = 1000; // between two looks
        int looks = 50;        // after the first, before the watch gives up
    };

    ExitWatch(int pid, Pace pace, QObject *parent = nullptr);
    void start();

Q_SIGNALS:
    void ended();  // the process has gone
    void gaveUp(); // it was still there at the last look

private:
    void look();

    int pid;
    Pace pace;
    int looked = 0;
    QTimer *timer;
};
