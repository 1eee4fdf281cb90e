#pragma once

#include <QString>
#include <QStringList>

// Runs a program directly (no shell) in workingFolder (a host path; empty for this process's
// own) and returns once it has ended. Meanwhile the application handles no input (keys and
// pointer presses are dropped) but keeps painting and delivering its timers and messages. A program
// that cannot be started returns at once; the exit status is not looked at.
void runToEnd(const QString &program, const QStringList &arguments, const QString &workingFolder);
