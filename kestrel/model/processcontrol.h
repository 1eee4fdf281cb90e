#pragma once

#include <functional>
#include <optional>

// What the task manager does to another process. Every call refuses a process id that is not
// a positive number: 0 and -1 would reach a whole process group or every process.

// Sends SIGKILL; traces the outcome and returns whether the signal was delivered.
bool killProcess(int pid);

// The process's nice value, nothing when it cannot be read.
std::optional<int> processPriority(int pid);

// Gives every thread of the process the nice value. The threads are read from the kernel's own
// "/proc/<pid>/task" (never a simulated tree), each one only while its "Tgid" is that process.
// Returns whether every thread took it.
bool setProcessPriority(int pid, int value);

// Waits for the process to end after it was asked to quit: while it still has a command line,
// processes pending events and calls sleepOneSecond, at most maxSleeps times. True once it ended.
bool waitForExit(int pid, const std::function<void()> &sleepOneSecond, int maxSleeps = 50);
