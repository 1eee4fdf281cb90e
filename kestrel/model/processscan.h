#pragma once

#include "model/task.h"

#include <QString>

class ZLanguage;
class ZSettings;

// The running tasks the user may act on, read from the handset's "/proc".

// The program file name of a command line: its first word after the last "/".
QString shortProcName(const QString &cmdline);

// Whether a row with this short name may be listed: with the filter on, unless the filter list
// holds "!" + name + "!"; with it off, unless the name holds "Kestrel".
bool isProcVisible(const QString &name, const ZSettings &settings);

// Whether a command line lies in a user program folder.
bool isUserProgramPath(const QString &cmdline);

// Whether one of the tasks is that process.
bool listHasPid(const Tasks &tasks, int pid);

// What a scan found: the tasks in the order of their rows, and the phone's process id (found
// even when the filter hides it), 0 when none runs.
struct ProcessScan {
    Tasks tasks;
    int phonePid = 0;
};

// One task per process the user may act on: the media player at the top, Java tasks from the
// second row on, then the applications and (with showAppNoWindow) the user programs without a
// window, in the order "/proc" lists them. The task manager's own process is never listed.
ProcessScan scanProcesses(const ZSettings &settings, const ZLanguage &language);
