#include "suiteremoval.h"

#include "javastorage.h"
#include "platform/cardstorage.h"
#include "platform/filereplace.h"
#include "platform/handsetfiles.h"
#include "platform/handsetroot.h"
#include "platform/makefolders.h"
#include "platform/midletindex.h"
#include "platform/registries.h"
#include "platform/registryrecords.h"
#include "platform/regularfile.h"
#include "platform/storagearea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace SuiteRemoval
{
namespace
{
// Bytes read into the buffer given: 0 at the end, -1 on an error.
using Read = std::function<qsizetype(char *, qsizetype)>;
using Write = std::function<bool(QByteArrayView)>;
// Whether a unit (a line of an index, a record of a registry) stays.
using Keep = std::function<bool(QByteArrayView)>;

// Just past the last line end of the unit of lineCount lines at from; -1 when the block holds
// fewer line ends.
qsizetype unitEnd(const QByteArray &block, qsizetype from, qsizetype end, int lineCount)
{
    for (int line = 0; line < lineCount; ++line) {
        const void *found = std::memchr(block.constData() + from, '\n', size_t(end - from));
        if (!found)
            return -1;
        from = static_cast<const char *>(found) - block.constData() + 1;
    }
    return from;
}

// The lines of what is left at the end: its line ends, and a last line without one.
qsizetype lineCountOf(QByteArrayView rest)
{
    return std::count(rest.begin(), rest.end(), '\n') + (rest.endsWith('\n') ? 0 : 1);
}

// Line number line (from 1) of a unit, with its line end.
QByteArrayView lineOf(QByteArrayView unit, int line)
{
    qsizetype from = 0;
    for (; line > 1; --line) {
        const qsizetype end = unit.indexOf('\n', from);
        if (end < 0)
            return {};
        from = end + 1;
    }
    const qsizetype end = unit.indexOf('\n', from);
    return unit.sliced(from, end < 0 ? unit.size() - from : end + 1 - from);
}

struct Filtered {
    bool whole = false;      // read to the end and every kept byte written
    bool droppedAny = false; // some unit did not stay
};

// Streams units of lineCount lines through keep in blocks: each run of kept units goes out in
// one write, as it lies in the block, so nothing is copied or allocated per line. The lines
// after the last whole unit stay.
Filtered filterUnits(const Read &read, const Write &write, int lineCount, const Keep &keep,
                     qsizetype blockSize)
{
    Filtered result;
    QByteArray block(qMax<qsizetype>(blockSize, 1), Qt::Uninitialized);
    qsizetype filled = 0;
    bool atEnd = false;
    const auto span = [&block](qsizetype from, qsizetype to) {
        return QByteArrayView(block.constData() + from, to - from);
    };
    while (!atEnd) {
        while (!atEnd && filled < block.size()) {
            const qsizetype n = read(block.data() + filled, block.size() - filled);
            if (n < 0)
                return result;
            atEnd = n == 0;
            filled += n;
        }
        qsizetype at = 0;
        qsizetype keptFrom = 0;
        for (qsizetype end; (end = unitEnd(block, at, filled, lineCount)) >= 0; at = end) {
            if (keep(span(at, end)))
                continue;
            if (!write(span(keptFrom, at)))
                return result;
            keptFrom = end;
            result.droppedAny = true;
        }
        const QByteArrayView rest = span(at, filled);
        if (atEnd && !rest.isEmpty() && lineCountOf(rest) == lineCount && !keep(rest)) {
            if (!write(span(keptFrom, at)))
                return result;
            keptFrom = filled;
            result.droppedAny = true;
        }
        if (!write(span(keptFrom, atEnd ? filled : at)))
            return result;
        // The unit not yet whole moves to the front; one longer than the block doubles it.
        std::memmove(block.data(), block.constData() + at, size_t(filled - at));
        filled -= at;
        if (filled == block.size())
            block.resize(block.size() * 2);
    }
    result.whole = true;
    return result;
}

QByteArray filtered(const QByteArray &content, int lineCount, const Keep &keep, qsizetype blockSize)
{
    qsizetype readTo = 0;
    const Read read = [&](char *to, qsizetype room) {
        const qsizetype n = qMin(room, content.size() - readTo);
        std::memcpy(to, content.constData() + readTo, size_t(n));
        readTo += n;
        return n;
    };
    QByteArray kept;
    kept.reserve(content.size());
    filterUnits(
        read,
        [&kept](QByteArrayView bytes) {
            kept.append(bytes);
            return true;
        },
        lineCount, keep, blockSize);
    return kept;
}

Keep indexLineStays(const QByteArray &midletNumber)
{
    return [midletNumber](QByteArrayView line) {
        return !Registries::indexLineBelongsTo(line, midletNumber);
    };
}

Keep recordStays(const QByteArray &midletNumber)
{
    return [midletNumber](QByteArrayView record) {
        return !Registries::midletLineBelongsTo(lineOf(record, Registries::midletLineOfRecord),
                                                midletNumber);
    };
}

// Bytes read from fd, through interruptions.
Read readFrom(int fd)
{
    return [fd](char *to, qsizetype room) {
        ssize_t n;
        do {
            n = ::read(fd, to, size_t(room));
        } while (n < 0 && errno == EINTR);
        return qsizetype(n);
    };
}

// A rewrite of one file of a storage area, written aside first and put in place by commit().
// The file streams from the descriptor checked straight into the companion, block by block.
class PendingRewrite
{
public:
    PendingRewrite(StorageArea::Area area, const QString &handsetFile, int lineCount,
                   const Keep &keep)
    {
        bool droppedAny = false;
        file =
            StorageArea::read(area, handsetFile, [&](int fd, const StorageArea::AreaFile &checked) {
                // Through the folder held since the file was checked, so the file replaced is
                // that one.
                companion = std::make_unique<FileReplace::Companion>(
                    checked.folder.pathTo(checked.name), FileReplace::AtLink::Replace,
                    &checked.status);
                // A file that cannot be replaced fails only when it holds the suite.
                const bool replaceable = companion->isGood();
                const Filtered result = filterUnits(
                    readFrom(fd),
                    [&](QByteArrayView bytes) { return !replaceable || companion->write(bytes); },
                    lineCount, keep, readBlockSize);
                droppedAny = result.droppedAny;
                return result.whole && (replaceable || !droppedAny);
            });
        if (file.outcome == StorageArea::Outcome::Done && droppedAny)
            state = Change::Done;
        else if (file.outcome != StorageArea::Outcome::Missing &&
                 file.outcome != StorageArea::Outcome::Done)
            state = Change::Failed;
        if (state != Change::Done)
            companion.reset(); // nothing to put in place: the companion goes
    }

    Change prepared() const { return state; }

    Change commit()
    {
        if (state == Change::Done && !companion->commit())
            state = Change::Failed;
        return state;
    }

private:
    StorageArea::AreaFile file;
    std::unique_ptr<FileReplace::Companion> companion;
    Change state = Change::Unchanged;
};

// The index and registry rewrites of a storage area; none for any other where.
struct AreaRewrites {
    std::unique_ptr<PendingRewrite> index;
    std::unique_ptr<PendingRewrite> registry;

    bool prepared() const
    {
        return index && index->prepared() != Change::Failed &&
               registry->prepared() != Change::Failed;
    }
    // What was done when nothing is committed: only the failures.
    Cleared state() const
    {
        const auto failedOrNot = [](const std::unique_ptr<PendingRewrite> &rewrite) {
            return rewrite && rewrite->prepared() == Change::Failed ? Change::Failed
                                                                    : Change::Unchanged;
        };
        return {failedOrNot(index), failedOrNot(registry)};
    }
    Cleared commit()
    {
        if (!index)
            return {};
        const Change indexChange = index->commit();
        return {indexChange, registry->commit()};
    }
};

AreaRewrites prepareRewrites(const QByteArray &midletNumber, int where, const QByteArray &cardId)
{
    AreaRewrites rewrites;
    if (where != Phone && where != Card)
        return rewrites;
    const StorageArea::Area area =
        where == Card ? StorageArea::Area::Card : StorageArea::Area::Phone;
    const QString index = where == Phone ? Registries::phoneIndex()
                          : CardStorage::isSafeName(cardId)
                              ? Registries::cardIndex(QString::fromLatin1(cardId))
                              : QString();
    const QString registry =
        where == Phone ? Registries::installedDB() : Registries::cardRegistry();
    rewrites.index = std::make_unique<PendingRewrite>(area, index, 1, indexLineStays(midletNumber));
    rewrites.registry = std::make_unique<PendingRewrite>(
        area, registry, Registries::recordLineCount, recordStays(midletNumber));
    return rewrites;
}

// The folders the index lines of every other suite name, on the phone and on the card.
QList<QByteArray> foldersOfOtherSuites(const QByteArray &midletNumber, const QByteArray &cardId)
{
    QStringList indexes{Registries::phoneIndex()};
    if (CardStorage::isSafeName(cardId))
        indexes << Registries::cardIndex(QString::fromLatin1(cardId));
    QList<QByteArray> folders;
    for (const QString &index : std::as_const(indexes)) {
        for (const QByteArray &line : Registries::readLines(index)) {
            if (!Registries::indexLineBelongsTo(line, midletNumber))
                folders << Registries::splitIndexLine(line).folder;
        }
    }
    return folders;
}
} // namespace

QByteArray indexWithout(const QByteArray &content, const QByteArray &midletNumber,
                        qsizetype blockSize)
{
    return filtered(content, 1, indexLineStays(midletNumber), blockSize);
}

QByteArray registryWithout(const QByteArray &content, const QByteArray &midletNumber,
                           qsizetype blockSize)
{
    return filtered(content, Registries::recordLineCount, recordStays(midletNumber), blockSize);
}

Cleared clearReg(const QByteArray &midletNumber, int where, const QByteArray &cardId)
{
    AreaRewrites rewrites = prepareRewrites(midletNumber, where, cardId);
    return rewrites.prepared() ? rewrites.commit() : rewrites.state();
}

bool Uninstalled::ok() const
{
    using JavaStorage::FolderRemoval;
    return folder && *folder != FolderRemoval::Failed && *folder != FolderRemoval::PartlyRemoved &&
           registries.ok();
}

Uninstalled uninstall(const QByteArray &midletNumber, const QByteArray &folder, int where,
                      const QByteArray &cardId)
{
    Uninstalled result;
    AreaRewrites rewrites = prepareRewrites(midletNumber, where, cardId);
    if (!rewrites.prepared()) {
        result.registries = rewrites.state();
        return result;
    }
    result.folder = JavaStorage::removeSuiteFolder(folder, where == Card, cardId,
                                                   foldersOfOtherSuites(midletNumber, cardId));
    using JavaStorage::FolderRemoval;
    if (*result.folder != FolderRemoval::Failed && *result.folder != FolderRemoval::PartlyRemoved)
        result.registries = rewrites.commit();
    return result;
}

bool exportJar(const QByteArray &jarPath)
{
    if (jarPath.isEmpty())
        return false;
    const QString jarFile = handsetPath(QString::fromUtf8(jarPath));
    const QString folder = handsetPath(HandsetFiles::javaExportFolder());
    if (!makeFolders(HandsetFiles::javaExportFolder()) || !liesInsideHandset(folder) ||
        !liesInsideHandset(QFileInfo(jarFile).path()))
        return false;
    // The JAR's own name is never followed; a FIFO there cannot hold the open.
    QFile jar;
    const int fd = ::open(QFile::encodeName(jarFile).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {
    };
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !jar.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const QByteArray content = jar.readAll();
    if (jar.error() != QFileDevice::NoError)
        return false;
    const QString copy = folder + QFileInfo(jarFile).fileName();
    return FileReplace::replace(copy, content, true, FileReplace::AtLink::Replace);
}
} // namespace SuiteRemoval
