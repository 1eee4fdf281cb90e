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
// An entry with its name case-folded, for comparing without regard to case.
struct FoldedEntry {
    QString folded;
    FolderEntry entry;
};
// By name ignoring letter case, folders and files mixed; names alike but for case by bytes.
QVector<FoldedEntry> sortedIgnoringCase(QVector<FolderEntry> entries);
