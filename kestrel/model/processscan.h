#pragma once

#include <QString>

class ZLanguage;
class ZListBox;
class ZSettings;

// The running tasks the user may act on, read from the handset's "/proc".

// The command line of a process as one line: at most its first 1023 bytes, a final line feed
// dropped, every control byte (the NULs between arguments among them) a blank, Latin-1. Null
// when the file cannot be read or holds nothing (a kernel thread, a process that ended).
QString readCmdline(int pid);

// The program file name of a command line: its first word after the last "/".
QString shortProcName(const QString &cmdline);

// Whether a row with this short name may be listed: with the filter on, unless the filter list
// holds "!" + name + "!"; with it off, unless the name holds "Kestrel".
bool isProcVisible(const QString &name, const ZSettings &settings);

// Whether a command line lies in a user program folder.
bool isUserProgramPath(const QString &cmdline);

// Whether a row of the list carries the process id.
bool listHasPid(const ZListBox &list, int pid);

// Whether the process still has a non-empty command line (false once it ended or is a zombie).
bool procHasCmdline(int pid);

// Fills the list with one row per task: the media player at the top, Java tasks from the second
// row on, then the applications and (with showAppNoWindow) the user programs without a window,
// in the order "/proc" lists them. The task manager's own process is never listed. Returns the
// process id of the phone (found even when the filter hides it), 0 when none runs.
int scanProcesses(ZListBox &list, const ZSettings &settings, const ZLanguage &language);
