/*
 * Builds the handset paths of suite JARs, and decides whether a folder may be deleted as one
 * suite's own before deleting it. The decision has two stages: first the text of the path, without
 * touching the disk, then the place it resolves to, taken from a folder that is held open. The
 * yes-or-no check and the removal run the same two stages, and the removal goes on with the held
 * folder it has just checked. Nothing is kept between calls.
 */
#include "javastorage.h"

#include "platform/cardstorage.h"
#include "platform/handsetfiles.h"
#include "platform/handsetroot.h"
#include "platform/storagearea.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace JavaStorage
{
namespace
{
using StorageArea::Area;

// The storage's own files: a suite's folder is never one of them and never holds them.
bool isStorageFileName(const QString &name)
{
    return name == QLatin1String("JAMInfo") || name == QLatin1String("CardRegistry") ||
           name == QLatin1String("InstalledDB");
}

// The host folder that a handset folder resolves to inside the area, links followed; empty
// when it is none.
QString resolvedFolder(const QString &handsetFolder, Area area)
{
    const QFileInfo info(handsetPath(handsetFolder));
    // isDir() follows links, so a link to a folder counts as one. A path that is no folder gives
    // an empty result whatever the area check says.
    const QString resolved = info.isDir() ? info.canonicalFilePath() : QString();
    return StorageArea::contains(area, QFile::encodeName(resolved)) ? resolved : QString();
}

bool holdsStorageFiles(const QString &hostFolder)
{
    // Hidden and System bring in dot files and broken links, so a storage file cannot go unseen
    // for being one. Linked folders are not entered; only the link's own name is looked at.
    QDirIterator it(hostFolder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (isStorageFileName(it.fileName()))
            return true;
    }
    return false;
}

// The storage folder of the area strictly above resolved, or empty.
QString storageAbove(const QString &resolved, bool onCard, const QByteArray &cardId)
{
    QStringList storages;
    // The phone has two storage folders, and a suite may lie in either. A card without a folder
    // leaves the list empty, so no folder on it qualifies.
    if (!onCard)
        storages << HandsetFiles::phoneJavaFolder() << HandsetFiles::phoneJavaFolderOfTaskManager();
    else if (!CardStorage::folderOf(cardId).isEmpty())
        storages << CardStorage::folderOf(cardId);
    for (const QString &storage : std::as_const(storages)) {
        const QString root = resolvedFolder(storage, onCard ? Area::Card : Area::Phone);
        // The added slash makes the match strict: "/s/java" is above "/s/java/a", but not above
        // "/s/java2/a" or itself.
        if (!root.isEmpty() && resolved.startsWith(root + QLatin1Char('/')))
            return root;
    }
    return {};
}

// One folder is, holds or lies inside the other (both resolved).
bool overlaps(const QString &one, const QString &other)
{
    // "/s/a" overlaps "/s/a/b" but not "/s/ab".
    return one == other || one.startsWith(other + QLatin1Char('/')) ||
           other.startsWith(one + QLatin1Char('/'));
}

bool meetsAnotherSuite(const QString &resolved, const QList<QByteArray> &otherSuiteFolders)
{
    for (const QByteArray &other : otherSuiteFolders) {
        const QFileInfo info(handsetPath(QString::fromUtf8(other)));
        // Resolved without an area check, unlike the storages: another suite's folder counts
        // wherever it lies. One that no longer exists cannot be met.
        const QString otherResolved = info.isDir() ? info.canonicalFilePath() : QString();
        if (!otherResolved.isEmpty() && overlaps(resolved, otherResolved))
            return true;
    }
    return false;
}

// The path itself names a folder below some storage: absolute, no "." or ".." steps, no step
// named like a storage file.
bool isPlainSuitePath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    // Doubled slashes are skipped and pass. So does "/" alone, which has no steps to refuse; the
    // strict storage test is what stops it.
    const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        if (step == QLatin1String(".") || step == QLatin1String("..") || isStorageFileName(step))
            return false;
    }
    return true;
}

// The checks of isSuiteFolder on where the folder resolved to.
bool isSuiteFolderAt(const QString &resolved, bool onCard, const QByteArray &cardId,
                     const QList<QByteArray> &otherSuiteFolders)
{
    const QString storage = storageAbove(resolved, onCard, cardId);
    if (storage.isEmpty())
        return false;
    // For storage "/s/java" and resolved "/s/java/a/b" this leaves "a" and "b". The names are
    // tested again because a link can lead to steps that the path's text never showed.
    const QStringList below = resolved.mid(storage.size() + 1).split(QLatin1Char('/'));
    for (const QString &step : below) {
        if (isStorageFileName(step))
            return false;
    }
    return !holdsStorageFiles(resolved) && !meetsAnotherSuite(resolved, otherSuiteFolders);
}

StorageArea::HeldFolder holdSuiteFolder(const QByteArray &folder, bool onCard)
{
    return StorageArea::HeldFolder(onCard ? Area::Card : Area::Phone,
                                   QFile::encodeName(handsetPath(QString::fromUtf8(folder))));
}
} // namespace

QByteArray phoneJarPath(const QByteArray &jarName)
{
    if (!CardStorage::isSafeName(jarName))
        return {};
    return HandsetFiles::phoneJavaFolder().toUtf8() + '/' + jarName + ".jar";
}

QByteArray cardJarPath(const QByteArray &cardId, const QByteArray &jarName)
{
    // The card id becomes part of the path as well, so it must pass the same test as the name.
    if (!CardStorage::isSafeName(jarName) || !CardStorage::isSafeName(cardId))
        return {};
    return CardStorage::folderOf(cardId).toUtf8() + '/' + '/' + jarName + ".jar";
}

bool isSuiteFolder(const QByteArray &folder, bool onCard, const QByteArray &cardId,
                   const QList<QByteArray> &otherSuiteFolders)
{
    if (!isPlainSuitePath(QString::fromUtf8(folder)))
        return false;
    const StorageArea::HeldFolder held = holdSuiteFolder(folder, onCard);
    return held.isHeld() &&
           isSuiteFolderAt(QFile::decodeName(held.resolved()), onCard, cardId, otherSuiteFolders);
}

FolderRemoval removeSuiteFolder(const QByteArray &folder, bool onCard, const QByteArray &cardId,
                                const QList<QByteArray> &otherSuiteFolders)
{
    if (!isPlainSuitePath(QString::fromUtf8(folder)))
        return FolderRemoval::NotTheSuites;
    const StorageArea::HeldFolder held = holdSuiteFolder(folder, onCard);
    switch (held.outcome()) {
    case StorageArea::Outcome::Done:
        break;
    // Absent lets uninstall() go on to commit its index and registry rewrites, while Failed holds
    // them back.
    case StorageArea::Outcome::Missing:
        return FolderRemoval::Absent;
    case StorageArea::Outcome::Failed:
        return FolderRemoval::Failed;
    default:
        return FolderRemoval::NotTheSuites;
    }
    if (!isSuiteFolderAt(QFile::decodeName(held.resolved()), onCard, cardId, otherSuiteFolders))
        return FolderRemoval::NotTheSuites;
    bool partly = false;
    const StorageArea::Outcome outcome = StorageArea::removeFolder(held, pictureInSuite(), &partly);
    if (outcome == StorageArea::Outcome::Done)
        return FolderRemoval::Removed;
    // Asked before the outcome, so that a removal stopped midway is never reported as one where
    // nothing went.
    if (partly)
        return FolderRemoval::PartlyRemoved;
    return outcome == StorageArea::Outcome::Outside ? FolderRemoval::NotTheSuites
                                                    : FolderRemoval::Failed;
}

QByteArray pictureInSuite()
{
    return QByteArrayLiteral("Files/MIDlet-1.png");
}
} // namespace JavaStorage
