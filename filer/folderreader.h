#pragma once

#include "entrypath.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>
#include <sys/types.h>

// One entry of a folder: its name as the folder holds it and whether it leads to a folder
// (links followed). Entries that lead neither to a folder nor to a regular file (devices,
// pipes, sockets, dangling links) are not read.
struct FolderEntry {
    QByteArray name;
    bool isFolder = false;
    bool isLink = false; // or of a type the folder read does not tell
};

// The entries of a folder without "." and "..", and the folder's own device and inode.
struct FolderContents {
    QVector<FolderEntry> entries;
    dev_t device = 0;
    ino_t inode = 0;
};

// Reads the folder at a host path; nothing when it cannot be read. The type of each entry
// comes from the folder read itself; only links and entries of unknown type are looked up.
std::optional<FolderContents> readFolder(const QByteArray &hostFolder);
// The same for a folder held open as folderFd (which stays open).
std::optional<FolderContents> readFolder(int folderFd);

// Folders first, then by name, case-sensitive by character code (the bytes of UTF-8 sort as
// their code points).
void sortFoldersFirst(QVector<FolderEntry> &entries);

// Text case-folded, as bytes that compare as the folded text's UTF-16 units do: each unit is
// written as UTF-8 writes a character of that value, surrogates one by one. Sorting these bytes
// orders the texts as comparing the folded texts does, and one holds another's bytes exactly
// when its folded text holds the other's.
QByteArray foldedKey(const QString &text);
// The same for a name as the folder holds it (as UTF-8). Most names are ASCII: they fold
// letter by letter, and one without capitals is its own key.
QByteArray foldedKey(const QByteArray &name);
// An entry with its name's folded key, for comparing without regard to case.
struct FoldedEntry {
    QByteArray folded;
    FolderEntry entry;
};
// By name ignoring letter case, folders and files mixed; names alike but for case by bytes.
QVector<FoldedEntry> sortedIgnoringCase(QVector<FolderEntry> entries);
