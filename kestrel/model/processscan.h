#pragma once

#include <QString>

class ZLanguage;
class ZListBox;
class ZSettings;

// The running tasks the user may act on, read from the handset's "/proc".

// The program file name of a command line: its first word after the last "/".
QString shortProcName(const QString &cmdline);

// Whether a row with this short name may be listed: with the filter on, unless the filter list
// holds "!" + name + "!"; with it off, unless the name holds "Kestrel".
bool isProcVisible(const QString &name, const ZSettings &settings);

// Whether a command line lies in a user program folder.
bool isUserProgramPath(const QString &cmdline);

// Whether a row of the list carries the process id.
bool listHasPid(const ZListBox &list, int pid);

// Fills the list with one row per task: the media player at the top, Java tasks from the second
// row on, then the applications and (with showAppNoWindow) the user programs without a window,
// in the order "/proc" lists them. The task manager's own process is never listed. Returns the
// process id of the phone (found even when the filter hides it), 0 when none runs.
int scanProcesses(ZListBox &list, const ZSettings &settings, const ZLanguage &language);
