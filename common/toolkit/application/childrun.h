#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <sys/types.h>

class QSocketNotifier;
class QTimer;

// One child process run from the window's thread without waiting in it: the child starts at
// once and its end is heard in the event loop, so the screen repaints, the bus is served and
// keys reach the modal window open meanwhile (the waiting pop-up). The program and each
// argument reach the child as their own bytes, never through a shell; the child starts with
// its input from /dev/null and every signal at its default, none blocked.
class ChildRun : public QObject
{
    Q_OBJECT
public:
    // setOutput's fd for output that is thrown away.
    static constexpr int Discard = -1;

    ChildRun(const QByteArray &program, const QList<QByteArray> &arguments,
             QObject *parent = nullptr);
    // A child still running then is killed; it is not waited for.
    ~ChildRun() override;

    // Standard output and errors both go to fd (Discard: /dev/null); by default the child
    // writes where this process does.
    void setOutput(int fd);
    // The child has fd open at the same number (a folder it is given as "/proc/self/fd/N").
    void keepOpen(int fd);
    // The folder the child starts in; by default this process's own.
    void setWorkingFolder(const QByteArray &folder);

    // False when the program cannot be started; ended() follows otherwise.
    bool start();
    // Ends the child, a stopped or hung one too: SIGTERM and SIGCONT now, SIGKILL when it is
    // still there a while later.
    void stop();

    bool isRunning() const { return pid > 0; }
    pid_t processId() const { return pid; }
    // Whether stop() was called before it ended.
    bool wasStopped() const { return stopRequested; }
    // Ended by exiting with status 0: one that was killed by a signal has not succeeded.
    bool succeeded() const { return exited && exitStatus == 0; }

    // Runs the child to its end in a nested event loop that drops keys and pointer presses,
    // for a caller that shows nothing meanwhile. False when it could not be started.
    bool runWithoutInput();

    // Starts a program that is not this process's child to wait for: it lives on after this
    // process ends, and nothing here hears of its end. False when it could not be started.
    static bool startDetached(const QString &program, const QStringList &arguments);

Q_SIGNALS:
    void ended();

private:
    void reap();

    QByteArray program;
    QList<QByteArray> arguments;
    QByteArray workingFolder;
    QList<int> keptOpen;
    int output = Discard;
    bool outputInherited = true;

    pid_t pid = 0;
    int pidFd = -1;
    QSocketNotifier *endNotifier = nullptr;
    QTimer *endPoll = nullptr;
    QTimer *killTimer = nullptr;
    bool stopRequested = false;
    bool exited = false;
    int exitStatus = -1;
};
