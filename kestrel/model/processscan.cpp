/*
 * Walks the "/proc" directory once and turns the processes worth showing into rows of a list box.
 * A directory entry passes through the id parser, then the test for a registered application
 * channel, then the name filter, and what is left is sorted into a row kind that fixes its icon
 * and position. The small predicates keep no state; the icon cache lives for one scan. The list is
 * emptied first, so a failed scan leaves it empty.
 */
#include "processscan.h"

#include "channels.h"
#include "handsetroot.h"
#include "look/ownpicture.h"
#include "procfiles.h"
#include "taskitem.h"
#include "trace.h"
#include "widgets/zlistbox.h"
#include "zlanguage.h"
#include "zsettings.h"

#include <QFile>
#include <QHash>
#include <QPixmap>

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
    // Refusing a leading "0" here also refuses the empty name, whose first character is the
    // terminating NUL.
    if (*name < '1' || *name > '9')
        return 0;
    qint64 pid = 0;
    for (const char *c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        pid = pid * 10 + (*c - '0');
        // Tested after each digit, so pid never exceeds INT_MAX before the next multiplication and
        // the 64-bit value cannot overflow: "2147483648" ends one above INT_MAX and gives 0.
        if (pid > INT_MAX)
            return 0;
    }
    return int(pid);
}

// The row icons of one scan, each file loaded once.
class RowIcons
{
public:
    explicit RowIcons(const QString &appDir) : appDir(appDir) {}
    QPixmap get(const char *path)
    {
        auto it = loaded.find(path);
        if (it == loaded.end())
            it = loaded.insert(path, ownPicture(appDir + QLatin1String(path)));
        return *it;
    }

private:
    QString appDir;
    // Keyed by the address of the path, not by its characters; this works because the callers pass
    // the pointers held in the RowKind constants below, which stay the same for the whole scan.
    QHash<const char *, QPixmap> loaded;
};

struct RowKind {
    TaskItem::Kind kind;
    const char *icon;
    int position; // -1 appends
};

// Position 0 puts a later media player row above an earlier one, and position 1 likewise puts the
// newest Java row before the older ones, while -1 keeps the order of the scan.
const RowKind flowplayerRow{TaskItem::FlowplayerTask, "/img/menu.png", 0};
const RowKind javaRow{TaskItem::JavaTask, "/img/java.png", 1};
const RowKind applicationRow{TaskItem::NativeTask, "/img/app.png", -1};
const RowKind windowlessRow{TaskItem::NativeTask, "/img/sh.png", -1};

void addRow(ZListBox &list, RowIcons &icons, const RowKind &row, int pid, const QString &text)
{
    auto *item = new TaskItem(&list);
    item->kind = row.kind;
    item->pid = pid;
    item->setPixmap(0, icons.get(row.icon));
    item->appendSubItem(1, text);
    list.insertItem(item, row.position, true);
}

} // namespace

QString shortProcName(const QString &cmdline)
{
    // Without a blank indexOf gives -1 and left(-1) returns the whole string; without a "/" the -1
    // + 1 makes mid start at 0. "/usr/bin/vi -R" becomes "vi", and "vi" stays "vi".
    const QString firstWord = cmdline.left(cmdline.indexOf(QLatin1Char(' ')));
    return firstWord.mid(firstWord.lastIndexOf(QLatin1Char('/')) + 1);
}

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

bool listHasPid(const ZListBox &list, int pid)
{
    for (int i = 0; i < list.count(); ++i) {
        const auto *row = dynamic_cast<const TaskItem *>(list.item(i));
        if (row && row->pid == pid)
            return true;
    }
    return false;
}

int scanProcesses(ZListBox &list, const ZSettings &settings, const ZLanguage &language)
{
    traceLine(QStringLiteral("Get runing proc"));
    list.clear();
    int phonePid = 0;
    DIR *proc = ::opendir(QFile::encodeName(handsetPath(QStringLiteral("/proc"))).constData());
    if (!proc) {
        traceLine(QStringLiteral("Can't open /proc"), true, true);
        return phonePid;
    }
    RowIcons icons(settings.appDir);
    const int ownPid = int(::getpid());
    while (const dirent *entry = ::readdir(proc)) {
        const int pid = pidOfEntry(entry->d_name);
        if (pid <= 0 || pid == ownPid)
            continue;
        if (QCopChannel::isRegistered(Channel::application(pid))) {
            const QString cmd = readCmdline(pid);
            // Null means the process ended since the directory was read, or has no command line.
            if (cmd.isNull())
                continue;
            // Comes before the visibility test because Kestrel::minimizeAll raises this id whether
            // or not the phone has a row. The first match wins.
            if (phonePid == 0 && cmd.contains(QLatin1String("SYSqtapp/phone/phone"))) {
                phonePid = pid;
                traceLine(QStringLiteral("pidPhone=%1").arg(pid), true, true);
            }
            const QString name = shortProcName(cmd);
            if (!isProcVisible(name, settings))
                continue;
            if (name.contains(QLatin1String("flowplayer")))
                addRow(list, icons, flowplayerRow, pid, language.flowplayer);
            else if (name.contains(QLatin1String("kvm")))
                addRow(list, icons, javaRow, pid, cmd);
            else
                addRow(list, icons, applicationRow, pid, name);
        } else if (settings.showAppNoWindow) {
            const QString cmd = readCmdline(pid);
            // The name filter is not asked here; the folder of the program alone decides.
            if (!cmd.isNull() && isUserProgramPath(cmd) && !listHasPid(list, pid))
                addRow(list, icons, windowlessRow, pid, shortProcName(cmd));
        }
    }
    ::closedir(proc);
    traceLine(QStringLiteral("Get runing proc: End"));
    return phonePid;
}
