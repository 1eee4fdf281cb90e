#pragma once

#include <QByteArray>
#include <QList>

// One run of cp, mv or rm: the program and its arguments, each passed to the child as its own
// bytes (never through a shell), so a path stays one argument whatever it holds. The paths
// given are handset paths; the command carries the files they map to.
struct FileCommand {
    QByteArray program;
    QList<QByteArray> arguments;
    // The file the command makes, when it makes one: an entry there that the command made is
    // removed again when the command fails (a copy cut short by a full disk).
    QByteArray madeEntry = {};

    // The program and its arguments separated by single blanks, as the debug line shows them.
    QByteArray line() const;
};

// cp -a SOURCE FOLDER/
FileCommand copyCommand(const QByteArray &source, const QByteArray &destinationFolder);
// mv SOURCE FOLDER/
FileCommand moveCommand(const QByteArray &source, const QByteArray &destinationFolder);
// mv OLD NEW
FileCommand renameCommand(const QByteArray &oldPath, const QByteArray &newPath);
// rm -rf PATH
FileCommand deleteCommand(const QByteArray &path);

// Runs the command to its end with its input from /dev/null and its output and errors both
// written to logFd (discarded when logFd is -1), blocking until it ends. True only when the
// program ran and exited with status 0: one that could not start or was ended by a signal has
// failed. A failed command takes away its madeEntry, unless that was there before it ran.
bool runToEnd(const FileCommand &command, int logFd);
