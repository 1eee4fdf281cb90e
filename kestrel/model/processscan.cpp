/*
 * Walks "/proc" once and builds the task list, noting the phone program's process id on the way. A
 * process with a registered application channel is listed if the filter lets it through; one
 * without is listed only with showAppNoWindow on and a user program path. The rows carry
 * provisional names and icons, which Catalogue's Nativ and LoadIMG can replace, going by the kind,
 * name and cmdline set here.
 */
#include "model/processscan.h"

#include "core/trace.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "model/procfiles.h"
#include "platform/channels.h"
#include "platform/handsetroot.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <unistd.h>

namespace
{

// The process id a "/proc" entry names: a plain positive decimal number (no sign, no leading
// zero, nothing after it) that fits a process id; 0 for any other name, so that no row ever
// carries an id that would reach a process group or every process.
int pidOfEntry(const char *name)
{
    if (*name < '1' || *name > '9')
        return 0;
    // Held in 64 bits and checked after each digit, so a long number is refused before the
    // multiplication can overflow.
    qint64 pid = 0;
    for (const char *c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        pid = pid * 10 + (*c - '0');
        if (pid > INT_MAX)
            return 0;
    }
    return int(pid);
}

struct TaskKind {
    Task::Kind kind;
    const char *icon;
    int position; // -1 appends
};

// Positions apply at the moment of insertion. Starting from a list A, Java task J1 gives A J1,
// flowplayer F gives F A J1, and Java task J2 gives F J2 A J1.
const TaskKind flowplayerTask{Task::FlowplayerTask, "/img/menu.png", 0};
const TaskKind javaTask{Task::JavaTask, "/img/java.png", 1};
const TaskKind applicationTask{Task::NativeTask, "/img/app.png", -1};
const TaskKind windowlessTask{Task::NativeTask, "/img/sh.png", -1};

void addTask(Tasks &tasks, const TaskKind &kind, int pid, const QString &cmdline,
             const QString &name)
{
    Task task;
    task.pid = pid;
    task.kind = kind.kind;
    task.cmdline = cmdline;
    task.name = name;
    task.icon = {TaskIcon::OwnPicture, QLatin1String(kind.icon)};
    // On an empty list the Java position 1 is cut to 0, as insert needs an index no greater than
    // the size.
    const qsizetype at =
        kind.position < 0 ? tasks.size() : qMin<qsizetype>(kind.position, tasks.size());
    tasks.insert(at, task);
}

} // namespace

// Arguments are cut off first so that a "/" in them does not count: "/a/foo /b/c" gives "foo". A
// missing blank or slash is found as -1, which leaves the text whole.
QString shortProcName(const QString &cmdline)
{
    const QString firstWord = cmdline.left(cmdline.indexOf(QLatin1Char(' ')));
    return firstWord.mid(firstWord.lastIndexOf(QLatin1Char('/')) + 1);
}

// The "!" on both sides makes this a whole-name match: "!br!" hides "br" but not "brw". With
// filtrProc on the list alone decides, so another Kestrel process is hidden only if it is listed.
bool isProcVisible(const QString &name, const ZSettings &settings)
{
    if (settings.filtrProc)
        return !settings.filtrProcList.contains(QLatin1Char('!') + name + QLatin1Char('!'));
    return !name.contains(QLatin1String("Kestrel"));
}

bool isUserProgramPath(const QString &cmdline)
{
    return cmdline.contains(QLatin1String("/.Programs/")) ||
           cmdline.contains(QLatin1String("/download/mystuff/"));
}

bool listHasPid(const Tasks &tasks, int pid)
{
    return std::any_of(tasks.cbegin(), tasks.cend(),
                       [pid](const Task &task) { return task.pid == pid; });
}

ProcessScan scanProcesses(const ZSettings &settings, const ZLanguage &language)
{
    traceLine(QStringLiteral("Get runing proc"));
    ProcessScan scan;
    int &phonePid = scan.phonePid;
    Tasks &tasks = scan.tasks;
    DIR *proc = ::opendir(QFile::encodeName(handsetPath(QStringLiteral("/proc"))).constData());
    if (!proc) {
        traceLine(QStringLiteral("Can't open /proc"), true, true);
        return scan;
    }
    const int ownPid = int(::getpid());
    while (const dirent *entry = ::readdir(proc)) {
        const int pid = pidOfEntry(entry->d_name);
        if (pid <= 0 || pid == ownPid)
            continue;
        if (QCopChannel::isRegistered(Channel::application(pid))) {
            const QString cmd = readCmdline(pid);
            if (cmd.isNull())
                continue;
            // Comes before the filter, because the default list hides "phone" and its id would
            // then never be noted. The first match is kept.
            if (phonePid == 0 && cmd.contains(QLatin1String("SYSqtapp/phone/phone"))) {
                phonePid = pid;
                traceLine(QStringLiteral("pidPhone=%1").arg(pid), true, true);
            }
            const QString name = shortProcName(cmd);
            if (!isProcVisible(name, settings))
                continue;
            if (name.contains(QLatin1String("flowplayer")))
                addTask(tasks, flowplayerTask, pid, cmd, language.flowplayer);
            else if (name.contains(QLatin1String("kvm")))
                addTask(tasks, javaTask, pid, cmd, cmd);
            else
                addTask(tasks, applicationTask, pid, cmd, name);
        } else if (settings.showAppNoWindow) {
            // The name filter is not applied to these rows.
            const QString cmd = readCmdline(pid);
            if (!cmd.isNull() && isUserProgramPath(cmd) && !listHasPid(tasks, pid))
                addTask(tasks, windowlessTask, pid, cmd, shortProcName(cmd));
        }
    }
    ::closedir(proc);
    traceLine(QStringLiteral("Get runing proc: End"));
    return scan;
}
