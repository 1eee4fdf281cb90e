#pragma once

#include <QString>

// The one way the suite opens a file to add lines to it (a record, a log): the regular file at
// the name, never one reached through a link, or a new one made where no entry is. So a link or
// a FIFO planted at the name makes nothing elsewhere and never blocks.
namespace AppendFile
{
// A descriptor open for appending, for the caller to close; -1 when the name holds anything
// but a regular file (a link too) or nothing can be made there.
int open(const QString &hostPath);
} // namespace AppendFile
