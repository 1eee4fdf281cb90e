#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A full disk for one test: a small tmpfs over a folder of the test's own temporary tree,
// holding what the folder held and filled up so that not one more block fits.
//
//     FixtureTree tree({{"/mmc/movinand1/Programs/J/Old.jar", "old"}});
//     FullDisk disk(tree.file("/mmc/movinand1"));
//     SKIP_UNLESS_FULL(disk);
//     const FullDisk::Snapshot before = disk.snapshot();
//     ... the write ...
//     QCOMPARE(disk.snapshot(), before); // every file as it was, nothing added
//
// The mounts live in a mount namespace of the test program's own, entered when the program is
// loaded (before main, so before any thread starts: a namespace entered later holds only the
// thread that entered it) with every mount in it private, so nothing reaches the host's
// namespace and everything goes with the program. A program that may not enter one (not root,
// no CAP_SYS_ADMIN, a container refusing it) still runs; its full-disk tests skip, saying why.
namespace FullDiskDetail
{
// Empty when the program has a private mount namespace, otherwise why not.
inline std::string enterPrivateMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("no mount namespace of its own (unshare: ") + std::strerror(errno) +
               "; needs root or CAP_SYS_ADMIN)";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make its mounts private (") + std::strerror(errno) + ")";
    return {};
}
inline const std::string namespaceRefusal = enterPrivateMountNamespace();
} // namespace FullDiskDetail

class FullDisk
{
public:
    // Every file below the folder (links as "-> target", folders as "/"), by relative path,
    // without the filler.
    using Snapshot = QMap<QString, QByteArray>;
    static constexpr char fillerName[] = ".full-disk-filler";

    // hostFolder must lie inside the system's temporary folder (a FixtureTree's file()). With
    // roomLeft, that many bytes (rounded up to whole blocks) still fit: a write gets part way.
    explicit FullDisk(const QString &hostFolder, qint64 roomLeft = 0)
        : folder(QDir(hostFolder).absolutePath())
    {
        if (!FullDiskDetail::namespaceRefusal.empty()) {
            refusal = QString::fromStdString(FullDiskDetail::namespaceRefusal);
            return;
        }
        if (!QDir().mkpath(folder) || !isInsideTemporaryFolder(folder)) {
            refusal = QStringLiteral("%1 is not a folder of the test's own").arg(folder);
            return;
        }
        const Snapshot held = readTree();
        qint64 bytes = 0;
        for (const QByteArray &content : held)
            bytes += (content.size() / pageSize + 1) * pageSize;
        // Once the filler goes there is room for a new copy of everything.
        const QByteArray options =
            "size=" + QByteArray::number(2 * bytes + roomLeft + 4 * pageSize) + ",mode=755";
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            refusal = QStringLiteral("mounting a tmpfs was refused: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted = true;
        if (!writeTree(held) || !fill(roomLeft))
            refusal = QStringLiteral("could not put the files on the tmpfs and fill it");
    }
    ~FullDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isFull() const { return refusal.isEmpty(); }
    QString whyNot() const { return refusal; }
    Snapshot snapshot() const { return readTree(); }
    // Room again, as when the user frees space.
    void makeRoom() const { QFile::remove(folder + QLatin1Char('/') + QLatin1String(fillerName)); }

private:
    static constexpr qint64 pageSize = 4096;

    static bool isInsideTemporaryFolder(const QString &path)
    {
        const QString temporary = QFileInfo(QDir::tempPath()).canonicalFilePath();
        return QFileInfo(path).canonicalFilePath().startsWith(temporary + QLatin1Char('/'));
    }

    Snapshot readTree() const
    {
        Snapshot entries;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            const QString name = QDir(folder).relativeFilePath(info.filePath());
            if (name == QLatin1String(fillerName))
                continue;
            if (info.isSymLink()) {
                entries.insert(name, "-> " + QFile::encodeName(info.symLinkTarget()));
            } else if (info.isDir()) {
                entries.insert(name, "/");
            } else {
                QFile f(info.filePath());
                entries.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : "<unreadable>");
            }
        }
        return entries;
    }

    bool writeTree(const Snapshot &entries) const
    {
        for (auto e = entries.cbegin(); e != entries.cend(); ++e) {
            const QString path = folder + QLatin1Char('/') + e.key();
            if (e.value() == "/") {
                if (!QDir().mkpath(path))
                    return false;
            } else if (e.value().startsWith("-> ")) {
                if (!QFile::link(QFile::decodeName(e.value().mid(3)), path))
                    return false;
            } else {
                QDir().mkpath(QFileInfo(path).path());
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly) || f.write(e.value()) != e.value().size())
                    return false;
            }
        }
        return true;
    }

    // Writes the filler until the file system refuses another byte, then gives back room.
    bool fill(qint64 room) const
    {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + fillerName);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(int(pageSize), 'F');
        ssize_t written = 0;
        do {
            written = ::write(fd, block.constData(), size_t(block.size()));
        } while (written > 0 || (written < 0 && errno == EINTR));
        const int error = written < 0 ? errno : 0;
        const off_t full = ::lseek(fd, 0, SEEK_END);
        const off_t kept = full - off_t((room + pageSize - 1) / pageSize * pageSize);
        const bool given = kept >= 0 && ::ftruncate(fd, kept) == 0;
        ::close(fd);
        struct statvfs free {
        };
        return error == ENOSPC && given && ::statvfs(path.constData(), &free) == 0 &&
               qint64(free.f_bavail) * qint64(free.f_frsize) >= room &&
               qint64(free.f_bavail) * qint64(free.f_frsize) < room + pageSize;
    }

    QString folder;
    QString refusal;
    bool mounted = false;
};

// A folder of the test's own tree made read-only for one test, as a card locked or mounted
// read-only: a bind mount of it onto itself, remounted read-only, in the same private mount
// namespace as FullDisk's. Refused writes stay refused for root too.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &hostFolder) : folder(QFile::encodeName(hostFolder))
    {
        if (!FullDiskDetail::namespaceRefusal.empty()) {
            refusal = QString::fromStdString(FullDiskDetail::namespaceRefusal);
            return;
        }
        if (::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0) {
            refusal = QStringLiteral("a bind mount was refused: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted = true;
        if (::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr) != 0)
            refusal = QStringLiteral("remounting read-only was refused: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~ReadOnlyFolder()
    {
        if (mounted)
            ::umount2(folder.constData(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isReadOnly() const { return refusal.isEmpty(); }
    QString whyNot() const { return refusal; }

private:
    QByteArray folder;
    QString refusal;
    bool mounted = false;
};

// Skips the test, saying why, where no full disk could be had.
#define SKIP_UNLESS_FULL(disk)                                                                     \
    do {                                                                                           \
        if (!(disk).isFull())                                                                      \
            QSKIP(qPrintable((disk).whyNot()));                                                    \
    } while (false)
