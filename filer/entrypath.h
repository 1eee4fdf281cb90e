#pragma once

#include <QByteArray>
#include <QString>

#include "platform/visiblename.h"

// The file manager keeps handset paths and entry names as bytes, as the folders hold them: a
// name that is not valid UTF-8 is shown with replacement characters but acted on as itself, so
// two names that show alike are never confused.

// The full path of the entry named name in folder: "/" + name at the root, otherwise
// folder + "/" + name.
QByteArray joinPath(const QByteArray &folder, const QByteArray &name);
// The folder holding path: "/mmc/mmca1" gives "/mmc", "/mmc" and "/" give "/".
QByteArray parentPath(const QByteArray &path);
// The last element of path.
QByteArray lastName(const QByteArray &path);
// path as an absolute path without "." steps, repeated or trailing slashes.
QByteArray cleanPath(const QByteArray &path);

// The file opened for a handset path (the handset root's mapping).
QByteArray hostPath(const QByteArray &handsetPath);
// True in the simulated handset when the entry at the handset path resolves to a file outside
// the handset root (the tree's "proc" leads to the host's "/"); a dangling link does not. On a
// device always false.
bool leadsOutsideHandset(const QByteArray &handsetPath);

// A name or path as text on screen: invalid UTF-8, and characters that draw nothing or reorder
// their neighbours, show as replacement characters.
inline QString shownText(const QByteArray &bytes)
{
    return visibleName(QString::fromUtf8(bytes));
}
// Whether the bytes are valid UTF-8, so that text carries them unchanged.
bool isUtf8(const QByteArray &bytes);

// What a path leads to, links followed.
enum class EntryKind { Missing, Folder, File, Other };
EntryKind entryKind(const QByteArray &hostPath);
