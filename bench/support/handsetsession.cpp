/*
 * Builds the surroundings of a handset session for the benches: a copy of the handset tree with
 * the built programs linked in, and the usual programs running beside the measured one. The tree
 * must exist before startUsualPrograms, which starts its programs through ChildProcesses and
 * returns once their channels are registered. ChildProcesses keeps the pids not yet reaped, so
 * that endAll can end what is left. OnPlatform changes the environment that later children
 * inherit, and restores it when it goes.
 */
#include "handsetsession.h"

#include "platform/channels.h"
#include "platform/handsetfiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t ChildProcesses::start(const QString &program, const QStringList &arguments,
                            const QString &shownAs, const QString &folder)
{
    const QByteArray file = QFile::encodeName(program);
    QList<QByteArray> words{shownAs.isEmpty() ? file : QFile::encodeName(shownAs)};
    for (const QString &argument : arguments)
        words << argument.toLocal8Bit();
    // Taken only once words is complete, since appending to it could move the data. All of this is
    // built before the fork, which leaves the child little more than system calls before its exec.
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const QByteArray where =
        QFile::encodeName(folder.isEmpty() ? QFileInfo(program).path() : folder);
    // fork, not posix_spawn: a child that shared the bench's memory until its exec would count
    // the bench's peak memory as its own.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        endWithParent(parent);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (::chdir(where.constData()) != 0)
            ::_exit(126);
        ::execv(file.constData(), argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        std::fprintf(stderr, "cannot start %s\n", file.constData());
        return -1;
    }
    started.push_back(pid);
    return pid;
}

void endWithParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that dies after the prctl call. If it died between
    // fork and prctl, the child already has another parent, which this comparison with the pid
    // taken before the fork detects.
    if (::getppid() != parent)
        ::_exit(1);
}

int ChildProcesses::waitFor(pid_t pid, struct rusage *usage)
{
    int status = 0;
    if (pid <= 0)
        return status; // never wait for "any child": that could reap another one
    ::wait4(pid, &status, 0, usage);
    // A reaped pid may be given to another process, so it must leave the list before endAll sends
    // signals. The result is the raw wait status, not the exit code.
    started.erase(std::remove(started.begin(), started.end(), pid), started.end());
    return status;
}

void ChildProcesses::endAll()
{
    // Signals all of them before waiting for the first, so that they shut down side by side. The
    // wait has no time limit.
    for (const pid_t pid : started)
        ::kill(pid, SIGTERM);
    for (const pid_t pid : started)
        ::waitpid(pid, nullptr, 0);
    started.clear();
}

namespace
{
// The built programs of the session's list, by build name and the handset path of the program
// file: a listed path ending in "/" is the program's folder.
QList<QPair<QString, QString>> builtPrograms()
{
    QFile list(QStringLiteral(PROGRAMS_LIST));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        giveUp("cannot read the list of programs");
    QList<QPair<QString, QString>> programs;
    while (!list.atEnd()) {
        const QStringList fields =
            QString::fromUtf8(list.readLine()).simplified().split(QLatin1Char(' '));
        if (fields.size() < 2 || fields[0].startsWith(QLatin1Char('#')))
            continue;
        const QString name = fields[0];
        QString path = fields[1];
        // With the name "filer", "/usr/SYSqtapp/filer/" becomes "/usr/SYSqtapp/filer/filer"; a
        // path without the final slash is already the file.
        if (path.endsWith(QLatin1Char('/')))
            path += name;
        // A listed program that was not built is left out, so the tree keeps whatever it has at
        // that path.
        if (QFileInfo(QStringLiteral(APPS_DIR "/%1/%1").arg(name)).isExecutable())
            programs.append({name, path});
    }
    return programs;
}
} // namespace

HandsetTree::HandsetTree()
{
    // The "/." makes cp copy the folder's contents, hidden files included, straight into root()
    // instead of a subfolder.
    if (QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-a"), QStringLiteral(HANDSET_TREE "/."), root()}) != 0)
        giveUp("cannot copy the handset tree");
    for (const auto &[name, handsetPath] : builtPrograms()) {
        const QString built = QStringLiteral(APPS_DIR "/%1/%1").arg(name);
        const QString link = file(handsetPath);
        QDir().mkpath(QFileInfo(link).path());
        // QFile::link does not replace an existing file, so the copied one goes first; a missing
        // one does no harm.
        QFile::remove(link);
        if (!QFile::link(built, link))
            giveUp("cannot link the programs into the handset tree");
    }
}

namespace
{
// A program of the tree under its handset path, from its own folder or the one given.
pid_t startOnHandset(ChildProcesses &children, const HandsetTree &tree, const QString &handsetPath,
                     const QStringList &arguments = {}, const QString &handsetFolder = {})
{
    const QString file = tree.file(handsetPath);
    const QString folder =
        tree.file(handsetFolder.isEmpty() ? QFileInfo(handsetPath).path() : handsetFolder);
    // Runs the file inside the tree but passes the plain handset path as argv[0], as if the tree
    // were the root folder.
    return children.start(file, arguments, handsetPath, folder);
}
} // namespace

QList<pid_t> startUsualPrograms(ChildProcesses &children, const HandsetTree &tree)
{
    children.start(QStringLiteral(HANDSET_SERVICES));
    // The session's MIDlet, as the services start it: the first Java application of the
    // phone's registry, "Snake", MIDlet 00001.
    const QList<pid_t> windows = {
        startOnHandset(children, tree, QStringLiteral("/usr/SYSqtapp/phone/phone")),
        startOnHandset(children, tree, QStringLiteral("/usr/SYSqtapp/flowplayer/flowplayer")),
        startOnHandset(children, tree, HandsetFiles::javaVm(),
                       {QStringLiteral("-launch"), QStringLiteral("00001")},
                       QStringLiteral("/mmc/movinand1/.system/java/DownloadApps/MIDlet00001")),
    };
    // Not waited for below and not in the returned list, which holds only the programs in windows.
    startOnHandset(children, tree, QStringLiteral("/ezxlocal/download/mystuff/alarmd/alarmd"));
    QList<QByteArray> channels{Channel::launcher};
    // The pid from fork stays the same across exec, so each channel can be named before its
    // program has come up.
    for (const pid_t pid : windows)
        channels << Channel::application(pid);
    if (!waitForChannels(channels, true))
        giveUp("the handset's programs did not come up");
    return windows;
}

void giveUp(const char *why)
{
    std::fprintf(stderr, "bench: %s\n", why);
    // std::exit destroys static objects but no locals, so a ChildProcesses on the caller's stack
    // gets no cleanup; its children receive SIGTERM through endWithParent instead.
    std::exit(1);
}

QStringList benchPlatforms()
{
    QStringList platforms{QStringLiteral("offscreen")};
    if (qEnvironmentVariableIsSet("HANDSET_BENCH_DISPLAY"))
        platforms << QStringLiteral("xcb");
    return platforms;
}

namespace
{
// The order ties each name to its slot in saved, and the loops below count to 3: a new variable
// needs all of them changed.
const char *const platformVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "XAUTHORITY"};
}

OnPlatform::OnPlatform(const QString &platform)
{
    // Saved before anything is overwritten. A null value records that the variable was unset, so
    // the destructor removes it again rather than leaving it empty.
    for (int i = 0; i < 3; ++i)
        saved[i] = qgetenv(platformVariables[i]);
    qputenv("QT_QPA_PLATFORM", platform.toLatin1());
    // Other platforms leave DISPLAY and XAUTHORITY as they were.
    if (platform == QLatin1String("xcb")) {
        qputenv("DISPLAY", qgetenv("HANDSET_BENCH_DISPLAY"));
        qputenv("XAUTHORITY", qgetenv("HANDSET_BENCH_XAUTHORITY"));
    }
}

OnPlatform::~OnPlatform()
{
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isNull())
            qunsetenv(platformVariables[i]);
        else
            qputenv(platformVariables[i], saved[i]);
    }
}

bool waitForChannels(const QList<QByteArray> &channels, bool registered)
{
    // Waits up to ten seconds for all channels to be registered, or with registered false for all
    // to be gone. The state is checked before the deadline, so a change seen at the last moment
    // still counts, and an empty list succeeds at once.
    const QDeadlineTimer deadline(10000);
    const auto done = [&] {
        for (const QByteArray &channel : channels) {
            if (QCopChannel::isRegistered(channel) != registered)
                return false;
        }
        return true;
    };
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}
