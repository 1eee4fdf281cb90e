#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// The one way the suite reads a file whose content it does not control (settings, language
// files, registries, indexes, pictures): only a regular file is read, and never past a sane
// size. A FIFO, a device or a folder in its place is refused at once (the open never waits for
// a writer), and so is a file larger than the limit.
namespace RegularFile
{
constexpr qint64 maxBytes = 16 * 1024 * 1024;

enum class Outcome { Read, Missing, Refused };

// A descriptor open for reading on the regular file at a host path of at most limit bytes, for
// the caller to close; -1 otherwise, with errno ENOENT when nothing is there.
int open(const QString &hostPath, qint64 limit = maxBytes);

// Reads the whole file at a host path into data (left empty unless Read). Missing when nothing
// is there (a dangling link too); Refused when what is there is no regular file, cannot be
// read or holds more than limit bytes. With status, the file's status as it was opened, before
// the reading.
Outcome read(const QString &hostPath, QByteArray *data, qint64 limit = maxBytes,
             struct stat *status = nullptr);

// The bytes of the file, empty when it was refused or is missing.
QByteArray bytes(const QString &hostPath, qint64 limit = maxBytes);

// The start of a regular file of any size (a kernel file, which tells no size, too): what one
// read of at most length bytes gives; empty when it is missing, refused or empty.
QByteArray start(const QString &hostPath, qint64 length);
} // namespace RegularFile
