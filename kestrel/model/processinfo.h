#pragma once

#include <QString>
#include <QStringList>

// What a process's "/proc" files tell about it, for the information dialog.

// The first line of the process's status file that holds key: with wholeLine the line itself,
// its white space runs made single blanks (the key when there is none); otherwise the value
// after the first ":", trimmed (empty when there is none).
QString readStatusField(int pid, const QString &key, bool wholeLine);

// The files mapped into the process, each once, in the order of the map; shared-memory
// segments and mappings without a path left out.
QStringList mappedFiles(int pid);
