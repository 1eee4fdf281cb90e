#pragma once

#include <QString>

// The programs use the handset's absolute paths ("/mmc/mmca1", "/proc/123/status", ...).
// handsetPath maps one to the file that is opened: unchanged when EZX_ROOT is unset or empty,
// otherwise EZX_ROOT + path. Every file, folder, process file and program a program opens,
// lists, stats, runs or removes goes through here; what users see keeps the handset path.
// Relative paths are not handset paths and come back unchanged.
QString handsetPath(const QString &path);
