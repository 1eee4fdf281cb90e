#include "folderreader.h"

#include <QString>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The kind of an entry of a folder open as dir; Missing for one that is not listed.
EntryKind kindOf(DIR *dir, const dirent *entry)
{
    switch (entry->d_type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Missing;
    }
    struct stat st;
    if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0)
        return EntryKind::Missing;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Missing;
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

} // namespace

std::optional<FolderContents> readFolder(const QByteArray &hostFolder)
{
    const int fd = ::open(hostFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<FolderContents> contents = readFolder(fd);
    ::close(fd);
    return contents;
}

std::optional<FolderContents> readFolder(int folderFd)
{
    const int fd = folderFd < 0 ? -1 : ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    FolderContents contents;
    struct stat st;
    if (::fstat(::dirfd(dir), &st) == 0) {
        contents.device = st.st_dev;
        contents.inode = st.st_ino;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (isDotOrDotDot(entry->d_name))
            continue;
        const EntryKind kind = kindOf(dir, entry);
        if (kind == EntryKind::Missing)
            continue;
        const bool looked = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        contents.entries.append({QByteArray(entry->d_name), kind == EntryKind::Folder, looked});
    }
    ::closedir(dir);
    return contents;
}

void sortFoldersFirst(QVector<FolderEntry> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return a.name < b.name;
    });
}

QVector<FoldedEntry> sortedIgnoringCase(QVector<FolderEntry> entries)
{
    QVector<FoldedEntry> folded;
    folded.reserve(entries.size());
    for (FolderEntry &entry : entries)
        folded.append({QString::fromUtf8(entry.name).toCaseFolded(), std::move(entry)});
    std::sort(folded.begin(), folded.end(), [](const FoldedEntry &a, const FoldedEntry &b) {
        const int order = a.folded.compare(b.folded);
        return order != 0 ? order < 0 : a.entry.name < b.entry.name;
    });
    return folded;
}
