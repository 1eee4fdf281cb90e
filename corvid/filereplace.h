#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's content so that a crash or a full disk at any point leaves either the old
// content or the new one, whole: the new content goes to the file's ".tmp" companion with the
// file's owner and permissions, is flushed to disk and renamed over the file, and the folder is
// synced. A companion that could not be written completely is removed, the file left as it was.
namespace FileReplace
{
// True when the file at this host path now holds content. A file that does not exist yet is
// created (with the usual permissions) only when mayCreate is set.
bool replace(const QString &hostFile, const QByteArray &content, bool mayCreate = false);

// For tests: stops the replacing dead, as a crash would, just before its Nth file operation
// (each write, flush and rename counts, from 1 on, across every replace after this call);
// 0 never stops. stopped() tells whether it has stopped since.
void stopBeforeOperation(int n);
bool stopped();
} // namespace FileReplace
