#pragma once

#include <QByteArray>
#include <QString>

// The programs use the handset's absolute paths ("/mmc/mmca1", "/proc/123/status", ...).
// Inside the simulated handset (EZX_ROOT set and not empty) such a path names the file
// EZX_ROOT + path; on a device EZX_ROOT is unset and a handset path is the file itself.
//
// A handset path is mapped exactly once, here; a program's own files (found from its own path
// or working directory: images, language files, the power menu's pictures) are never mapped.
// Nothing else reads EZX_ROOT.

// The file to open for a handset path. Relative paths are not handset paths and come back
// unchanged.
QString handsetPath(const QString &path);

// The inverse: the handset path of a file (absolute, cleaned). Without EZX_ROOT that is the
// cleaned path itself; a file outside EZX_ROOT has no handset path and gives an empty string.
QString handsetPathOf(const QString &file);

// True when a host file (a folder too), every link on its way resolved, lies in the handset tree;
// false when it cannot be resolved. On a device, where the tree is the whole file system, every
// file that resolves does.
bool liesInsideHandset(const QString &file);

// The same mapping on bytes, for paths kept as a folder holds its names (a name need not be
// valid UTF-8): the root's bytes followed by the path's.
QByteArray handsetPath(const QByteArray &path);

// What a file that cannot be resolved (a dangling link, a missing file) counts as: a reader
// finds nothing there, a writer must not create it outside.
enum class Unresolvable { Outside, Inside };

// liesInsideHandset on bytes, with the answer for a file that cannot be resolved given.
bool liesInsideHandset(const QByteArray &file, Unresolvable unresolvable);

// True inside the simulated handset (EZX_ROOT set): what must never act on the host (the power
// menu's scripts, the services' clock keeper) checks this.
bool isSimulatedHandset();
