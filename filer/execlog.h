#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The log of the last command: "/tmp/exec_log.txt" on the handset, emptied for each command.
// It is opened without following a link and only when it is a regular file of the user's own;
// anything else there is replaced by a fresh file (never written through). Where it cannot be
// replaced (another user's entry in a shared "/tmp"), the output goes to a private log of the
// user's own instead.
class ExecLog
{
public:
    static constexpr const char *sharedPath = "/tmp/exec_log.txt";

    ExecLog();
    ~ExecLog();
    ExecLog(const ExecLog &) = delete;
    ExecLog &operator=(const ExecLog &) = delete;

    // The open, empty log; -1 when no log could be had.
    int fd() const { return logFd; }
    // The handset path of the log written, the one to show on failure; empty with none.
    QByteArray handsetPath() const { return path; }
    // Rewrites what the command wrote so that it names files by the paths the user saw: the
    // command is given them through held folders (each pair: the child's path of a folder,
    // ending in "/", and the path shown for it), and inside the simulated handset's root.
    void nameShownPaths(const QList<QPair<QByteArray, QByteArray>> &names) const;

private:
    int logFd = -1;
    QByteArray path;
};
