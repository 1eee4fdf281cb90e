/*
 * Builds the cp, mv and rm commands for handset paths and runs them as child processes without a
 * shell. The builders turn each path into its host file before storing it, so running a command
 * needs no more mapping. runToEnd wraps runProgram, which sets up the child through SpawnSetup,
 * starts it and waits; afterwards runToEnd clears away a half-made copy.
 */
#include "filecommand.h"

#include "entrypath.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

QByteArray FileCommand::line() const
{
    QByteArray text = program;
    for (const QByteArray &argument : arguments)
        text += ' ' + argument;
    return text;
}

FileCommand copyCommand(const QByteArray &source, const QByteArray &destinationFolder)
{
    // The trailing slash keeps cp from writing a file under the folder's own name should the
    // folder be gone. Copying /a/x into /b names the host file of /b/x as madeEntry.
    return {"cp",
            {"-a", hostPath(source), hostPath(destinationFolder) + '/'},
            hostPath(joinPath(destinationFolder, lastName(source)))};
}

FileCommand moveCommand(const QByteArray &source, const QByteArray &destinationFolder)
{
    // No madeEntry here: between file systems mv copies and then deletes, so after a failure the
    // destination may hold the only copy.
    return {"mv", {hostPath(source), hostPath(destinationFolder) + '/'}};
}

FileCommand renameCommand(const QByteArray &oldPath, const QByteArray &newPath)
{
    return {"mv", {hostPath(oldPath), hostPath(newPath)}};
}

FileCommand deleteCommand(const QByteArray &path)
{
    return {"rm", {"-rf", hostPath(path)}};
}

namespace
{

// The child starts with every signal at its default and none blocked, whatever the program
// set for itself.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    explicit SpawnSetup(int logFd)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (logFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, logFd, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // The actions run in the order added, so descriptor 2 has to be copied after 1 has its
        // final target.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);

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
};

bool runProgram(const FileCommand &command, int logFd)
{
    std::vector<char *> argv;
    QByteArray program = command.program;
    QList<QByteArray> arguments = command.arguments;
    argv.push_back(program.data());
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    SpawnSetup setup(logFd);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.constData(), &setup.actions, &setup.attributes, argv.data(),
                     environ) != 0)
        return false;
    int status = 0;
    // A signal caught here can interrupt the wait; the child still runs, so wait again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

bool runToEnd(const FileCommand &command, int logFd)
{
    // Has to be looked up before the run; afterwards an older entry could not be told from a new
    // one.
    const bool makesEntry = !command.madeEntry.isEmpty() && !entryExists(command.madeEntry);
    const bool succeeded = runProgram(command, logFd);
    if (!succeeded && makesEntry && entryExists(command.madeEntry))
        runProgram({"rm", {"-rf", command.madeEntry}}, -1);
    return succeeded;
}
