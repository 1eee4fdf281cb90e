#include "folderreader.h"

#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    // Flag 0 follows links, so a link counts as what it leads to and a dangling one fails here.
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

// Reads the folder open as fd, and closes it; nothing when fd is -1 or cannot be read.
std::optional<FolderContents> readOpenFolder(int fd)
{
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

// The first 16 bytes of a folded key, big-endian, with zero bytes past its end (no key holds
// one): two keys whose heads differ order as their heads do, so most comparisons of a sort
// read no key.
struct KeyHead {
    quint64 first;
    quint64 second;

    explicit KeyHead(const QByteArray &key)
    {
        unsigned char bytes[16] = {};
        std::memcpy(bytes, key.constData(), size_t(std::min<qsizetype>(key.size(), 16)));
        first = qFromBigEndian<quint64>(bytes);
        second = qFromBigEndian<quint64>(bytes + 8);
    }
    bool operator==(const KeyHead &other) const
    {
        return first == other.first && second == other.second;
    }
    bool operator<(const KeyHead &other) const
    {
        return first != other.first ? first < other.first : second < other.second;
    }
};

} // namespace

std::optional<FolderContents> readFolder(const QByteArray &hostFolder)
{
    return readOpenFolder(::open(hostFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::optional<FolderContents> readFolder(int folderFd)
{
    return readOpenFolder(
        folderFd < 0 ? -1 : ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void sortFoldersFirst(QVector<FolderEntry> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return a.name < b.name;
    });
}

QByteArray foldedKey(const QString &text)
{
    const QString folded = text.toCaseFolded();
    QByteArray key;
    key.reserve(folded.size() * 3);
    for (const QChar c : folded) {
        const char16_t unit = c.unicode();
        if (unit < 0x80) {
            key += char(unit);
        } else if (unit < 0x800) {
            key += char(0xc0 | unit >> 6);
            key += char(0x80 | (unit & 0x3f));
        } else {
            key += char(0xe0 | unit >> 12);
            key += char(0x80 | (unit >> 6 & 0x3f));
            key += char(0x80 | (unit & 0x3f));
        }
    }
    return key;
}

QByteArray foldedKey(const QByteArray &name)
{
    bool capitals = false;
    for (const char c : name) {
        if (c & 0x80)
            return foldedKey(QString::fromUtf8(name));
        capitals = capitals || (c >= 'A' && c <= 'Z');
    }
    if (!capitals)
        return name;
    QByteArray key = name;
    for (char &c : key) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return key;
}

QVector<FoldedEntry> sortedIgnoringCase(QVector<FolderEntry> entries)
{
    QVector<FoldedEntry> folded;
    folded.reserve(entries.size());
    for (FolderEntry &entry : entries)
        folded.append({foldedKey(entry.name), std::move(entry)});
    // The entries stay where they are while their heads and places are sorted.
    struct Place {
        KeyHead head;
        qsizetype index;
    };
    std::vector<Place> places;
    places.reserve(size_t(folded.size()));
    for (qsizetype i = 0; i < folded.size(); ++i)
        places.push_back({KeyHead(folded.at(i).folded), i});
    std::sort(places.begin(), places.end(), [&folded](const Place &a, const Place &b) {
        if (!(a.head == b.head))
            return a.head < b.head;
        const FoldedEntry &x = folded.at(a.index);
        const FoldedEntry &y = folded.at(b.index);
        const int order = x.folded.compare(y.folded);
        return order != 0 ? order < 0 : x.entry.name < y.entry.name;
    });
    QVector<FoldedEntry> sorted;
    sorted.reserve(folded.size());
    for (const Place &place : places)
        sorted.append(std::move(folded[place.index]));
    return sorted;
}
