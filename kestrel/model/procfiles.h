#pragma once

#include <QString>
#include <QStringList>

// The one reader of each "/proc/<pid>" file the task manager uses, for the scan, the
// information dialog and process control. A process's files are read under the handset root;
// a thread's status only from the machine's own "/proc", since a priority only ever reaches a
// live process.

// The command line of a process as one line: at most its first 1023 bytes, a final line feed
// dropped, every control byte (the NULs between arguments among them) a blank, Latin-1. Null
// when the file cannot be read or holds nothing (a kernel thread, a process that ended).
QString readCmdline(int pid);

// Whether the process still has a non-empty command line (false once it ended or is a zombie).
bool procHasCmdline(int pid);

// The first line of the process's status file that holds key: with wholeLine the line itself,
// its white space runs made single blanks (the key when there is none); otherwise the value
// after the first ":", trimmed (empty when there is none).
QString readStatusField(int pid, const QString &key, bool wholeLine);

// The process a thread of process pid belongs to, from the thread's "Tgid:" line; 0 when it
// cannot be read.
int threadGroupOf(int pid, int tid);

// The files mapped into the process, each once, in the order of the map; shared-memory
// segments and mappings without a path left out.
QStringList mappedFiles(int pid);
