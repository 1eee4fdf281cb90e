#pragma once

#include <QString>

// The task manager's progress lines on standard output, each in Latin-1 with a line end. With
// separatorBefore or separatorAfter a line of 68 "=" frames the message; a null message writes
// only the separators, an empty one an empty line.
void traceLine(const QString &message, bool separatorBefore = false, bool separatorAfter = false);

// While one lives, traceLine writes nothing: for work done before any window, such as the
// rehearsal of a first frame, which would otherwise trace as a window does.
class SilentTraces
{
public:
    SilentTraces();
    ~SilentTraces();
    SilentTraces(const SilentTraces &) = delete;
    SilentTraces &operator=(const SilentTraces &) = delete;
};

// A file as the traces name it: its handset path, or the file itself when it lies outside the
// handset's tree (the program's own pictures).
QString tracedPath(const QString &file);

// One line on the platform's debug output (standard error).
void debugTrace(const QString &message);
