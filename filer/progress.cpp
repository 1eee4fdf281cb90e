/*
 * Gauges a copy or delete by walking its tree on disk and comparing the result with figures taken
 * at the start. ofCopy and ofDelete take those figures; measure walks the whole tree again at each
 * call, and text puts the amount into words.
 */
#include "progress.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Recurses with one descriptor open per level. An entry that cannot be examined adds nothing, and
// a folder that cannot be opened counts only as itself.
void addTree(int folderFd, const char *name, TreeSize &size)
{
    struct stat st;
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    ++size.entries;
    if (S_ISREG(st.st_mode))
        size.bytes += st.st_size;
    if (!S_ISDIR(st.st_mode))
        return;
    // O_NOFOLLOW makes this fail if a link has replaced the folder since fstatat.
    const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        // fdopendir owns fd only on success; closedir then closes it.
        if (fd >= 0)
            ::close(fd);
        return;
    }
    while (const dirent *e = ::readdir(dir)) {
        if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
            addTree(fd, e->d_name, size);
    }
    ::closedir(dir);
}

// amount in unit, with one decimal below ten units.
QString inUnit(qint64 amount, qint64 unit)
{
    const double value = double(amount) / double(unit);
    // 1536 bytes in KB give "1.5" and 2048 give "2"; from ten units on, the fraction is cut off.
    if (value >= 10 || amount % unit == 0)
        return QString::number(amount / unit);
    return QString::number(value, 'f', 1);
}

} // namespace

TreeSize treeSize(int folderFd, const QByteArray &name)
{
    TreeSize size;
    addTree(folderFd, name.constData(), size);
    return size;
}

QString sizeProgressText(qint64 done, qint64 total)
{
    constexpr qint64 KB = 1024, MB = KB * KB, GB = MB * KB;
    const qint64 unit = total >= GB ? GB : total >= MB ? MB : KB;
    const char *name = unit == GB ? "GB" : unit == MB ? "MB" : "KB";
    return QStringLiteral("%1 of %2 %3")
        .arg(inUnit(qMin(done, total), unit), inUnit(total, unit), QLatin1String(name));
}

QString entryProgressText(qint64 done, qint64 total)
{
    return QStringLiteral("%1 of %2 entries").arg(qMin(done, total)).arg(total);
}

Progress Progress::ofCopy(const HeldFolder &from, const QByteArray &source, const HeldFolder &into,
                          const QByteArray &made)
{
    Progress progress;
    progress.count = Count::Bytes;
    progress.folder = std::make_shared<HeldFolder>(into.duplicate());
    progress.entry = made;
    progress.all = treeSize(from.fd(), source).bytes;
    progress.before = treeSize(into.fd(), made).bytes;
    return progress;
}

Progress Progress::ofDelete(const HeldFolder &folder, const QByteArray &name)
{
    Progress progress;
    progress.count = Count::Entries;
    progress.folder = std::make_shared<HeldFolder>(folder.duplicate());
    progress.entry = name;
    progress.all = treeSize(folder.fd(), name).entries;
    return progress;
}

qint64 Progress::measure() const
{
    // folder is still null in a default Progress.
    if (count == Count::Nothing)
        return 0;
    const TreeSize now = treeSize(folder->fd(), entry);
    // With 40 entries at first and 28 left, this gives 12. Once the entry is gone the walk counts
    // 0, so the result is all.
    if (count == Count::Entries)
        return qMax<qint64>(0, all - now.entries);
    // made can shrink below its first size, hence the lower bound. With before 10 and 35 bytes
    // now, 25 are done.
    return qBound<qint64>(0, now.bytes - before, all);
}

QString Progress::text(qint64 done) const
{
    switch (count) {
    case Count::Bytes:
        return sizeProgressText(done, all);
    case Count::Entries:
        return entryProgressText(done, all);
    case Count::Nothing:
        break;
    }
    return QString();
}
