/*
 * Builds the handset paths of suite JARs and decides whether a folder may be deleted as a suite's
 * own. The path is first checked as text, then resolved through its links, and the later checks
 * work on the resolved host path: it must lie below a storage root, and neither its steps, its
 * content nor another suite's folder may rule it out. removeSuiteFolder deletes only after
 * isSuiteFolder has agreed. Nothing is remembered between calls, so each one judges the folders as
 * they are on disk at that moment.
 */
#include "javastorage.h"

#include "handsetfiles.h"
#include "handsetroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

namespace JavaStorage
{
namespace
{
// The storage's own files: a suite's folder is never one of them and never holds them.
bool isStorageFileName(const QString &name)
{
    return name == QLatin1String("JAMInfo") || name == QLatin1String("CardRegistry") ||
           name == QLatin1String("InstalledDB");
}

// The host folder that a handset folder resolves to, links followed; empty when it is none.
QString resolvedFolder(const QString &handsetFolder)
{
    const QFileInfo info(handsetPath(handsetFolder));
    return info.isDir() ? info.canonicalFilePath() : QString();
}

bool holdsStorageFiles(const QString &hostFolder)
{
    // Hidden and System make the walk list dotted names and dangling links too. Linked folders are
    // listed but not entered, just as the deletion does not enter them.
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
    if (!onCard)
        storages << HandsetFiles::phoneJavaFolder() << HandsetFiles::phoneJavaFolderOfTaskManager();
    else if (!cardStorage(cardId).isEmpty())
        storages << cardStorage(cardId);
    for (const QString &storage : std::as_const(storages)) {
        const QString root = resolvedFolder(storage);
        // The added slash makes this a test on whole steps: with root "/r/java", "/r/java/x"
        // passes, while "/r/java2" and "/r/java" itself do not.
        if (!root.isEmpty() && resolved.startsWith(root + QLatin1Char('/')))
            return root;
    }
    return {};
}

// One folder is, holds or lies inside the other (both resolved).
bool overlaps(const QString &one, const QString &other)
{
    return one == other || one.startsWith(other + QLatin1Char('/')) ||
           other.startsWith(one + QLatin1Char('/'));
}

bool meetsAnotherSuite(const QString &resolved, const QList<QByteArray> &otherSuiteFolders)
{
    for (const QByteArray &other : otherSuiteFolders) {
        const QString otherResolved = resolvedFolder(QString::fromUtf8(other));
        // A folder that does not resolve, such as one already deleted, has nothing to protect and
        // is passed over.
        if (!otherResolved.isEmpty() && overlaps(resolved, otherResolved))
            return true;
    }
    return false;
}
} // namespace

bool isSafeName(const QByteArray &name)
{
    // A NUL byte would end the path early, at another file.
    return !name.contains('/') && !name.contains("..") && !name.contains('\0');
}

QString cardStorage(const QByteArray &cardId)
{
    return isSafeName(cardId) ? HandsetFiles::cardStorageFolder(QString::fromLatin1(cardId))
                              : QString();
}

QByteArray phoneJarPath(const QByteArray &jarName)
{
    if (!isSafeName(jarName))
        return {};
    return HandsetFiles::phoneJavaFolder().toUtf8() + '/' + jarName + ".jar";
}

QByteArray cardJarPath(const QByteArray &cardId, const QByteArray &jarName)
{
    // The card id is checked here as well: cardStorage gives an empty text for an unsafe one,
    // which would leave a path starting at the handset's root.
    if (!isSafeName(jarName) || !isSafeName(cardId))
        return {};
    return cardStorage(cardId).toUtf8() + '/' + '/' + jarName + ".jar";
}

bool isSuiteFolder(const QByteArray &folder, bool onCard, const QByteArray &cardId,
                   const QList<QByteArray> &otherSuiteFolders)
{
    const QString path = QString::fromUtf8(folder);
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        if (step == QLatin1String(".") || step == QLatin1String("..") || isStorageFileName(step))
            return false;
    }
    const QString resolved = resolvedFolder(path);
    if (resolved.isEmpty())
        return false;
    const QString storage = storageAbove(resolved, onCard, cardId);
    if (storage.isEmpty())
        return false;
    // Skips the root and its slash: root "/r/java" and resolved "/r/java/x/y" leave the steps "x"
    // and "y". The names are checked again because a link with a harmless name may lead to a
    // folder named like a storage file.
    const QStringList below = resolved.mid(storage.size() + 1).split(QLatin1Char('/'));
    for (const QString &step : below) {
        if (isStorageFileName(step))
            return false;
    }
    return !holdsStorageFiles(resolved) && !meetsAnotherSuite(resolved, otherSuiteFolders);
}

void removeSuiteFolder(const QByteArray &folder, bool onCard, const QByteArray &cardId,
                       const QList<QByteArray> &otherSuiteFolders)
{
    if (!isSuiteFolder(folder, onCard, cardId, otherSuiteFolders))
        return;
    // removeRecursively removes links themselves and never descends into them.
    QDir(resolvedFolder(QString::fromUtf8(folder))).removeRecursively();
}
} // namespace JavaStorage
