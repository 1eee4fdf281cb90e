#pragma once

#include "scratch/scratchroot.h"

#include <QString>
#include <QStringList>

#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

// The bench's own processes, each ended by its own process id when the group ends (nothing
// else on the machine is touched), and by the kernel when the bench itself ends.
class ChildProcesses
{
public:
    ChildProcesses() = default;
    ~ChildProcesses() { endAll(); }
    ChildProcesses(const ChildProcesses &) = delete;
    ChildProcesses &operator=(const ChildProcesses &) = delete;

    // Starts program with its arguments in folder (by default its own), its standard output and
    // error on /dev/null, with argv[0] shownAs (by default program); returns its process id, or
    // -1 when it cannot start.
    pid_t start(const QString &program, const QStringList &arguments = {},
                const QString &shownAs = {}, const QString &folder = {});
    // Waits for the child to end and forgets it; its resource use goes to usage when given.
    int waitFor(pid_t pid, struct rusage *usage = nullptr);
    // Sends SIGTERM to every child still running and reaps it.
    void endAll();
    const std::vector<pid_t> &pids() const { return started; }

private:
    std::vector<pid_t> started;
};

// In a child just started: asks the kernel for SIGTERM when the parent ends, and ends at once
// when it already has.
void endWithParent(pid_t parent);

// Ends the bench with a message; the objects of static duration (the handset tree) go away.
[[noreturn]] void giveUp(const char *why);

// A copy of the shipped handset tree in a temporary folder, its "proc" the real one, with the
// suite's built programs linked in at their handset paths, as the launcher lays them out.
// EZX_ROOT points at it while it lives. Kept in an object of static duration, so that giveUp()
// removes it too.
class HandsetTree : public ScratchRoot
{
public:
    HandsetTree();
};

// Starts what a session runs in the tree beside its program, with the command lines and folders
// a session gives them: the handset services, the idle screen, the media player, the program
// without a window and the first MIDlet of the phone in the Java VM. Returns the process ids of
// those that hold an application channel (the idle screen, the media player and the MIDlet), once
// they and the services hold their channels.
QList<pid_t> startUsualPrograms(ChildProcesses &children, const HandsetTree &tree);

// The platforms a start or pop-up is measured on: "offscreen", and "xcb" on the bench's own
// virtual X server when bench/run started one (HANDSET_BENCH_DISPLAY, HANDSET_BENCH_XAUTHORITY).
QStringList benchPlatforms();

// Children started while this lives run on the platform given.
class OnPlatform
{
public:
    explicit OnPlatform(const QString &platform);
    ~OnPlatform();
    OnPlatform(const OnPlatform &) = delete;
    OnPlatform &operator=(const OnPlatform &) = delete;

private:
    QByteArray saved[3];
};

// Runs the event loop until every channel is registered (true) or unregistered (false) on the
// bus as this process sees it; false when that did not happen within ten seconds.
bool waitForChannels(const QList<QByteArray> &channels, bool registered);
