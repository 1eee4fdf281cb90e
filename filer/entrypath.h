#pragma once

#include <QByteArray>
#include <QString>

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

// The file opened for a handset path (the handset root's mapping, on bytes).
QByteArray hostPath(const QByteArray &handsetPath);
// The path with every symbolic link resolved; empty when it cannot be resolved.
QByteArray realPath(const QByteArray &hostPath);
// True in the simulated handset when the entry at the handset path resolves to a file outside
// the handset root (the tree's "proc" leads to the host's "/"). On a device always false.
bool leadsOutsideHandset(const QByteArray &handsetPath);
// True when a link anywhere below the handset folder (links not followed) leads outside the
// handset root, as leadsOutsideHandset judges it.
bool holdsLinkOutsideHandset(const QByteArray &handsetFolder);

// Bytes as text on screen; invalid UTF-8 shows as replacement characters.
inline QString shownText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}
// Whether the bytes are valid UTF-8, so that text carries them unchanged.
bool isUtf8(const QByteArray &bytes);

// What a path leads to, links followed.
enum class EntryKind { Missing, Folder, File, Other };
EntryKind entryKind(const QByteArray &hostPath);
// Whether anything (a dangling link too) has that name.
bool entryExists(const QByteArray &hostPath);
// Whether the name is a symbolic link itself.
bool isLink(const QByteArray &hostPath);
