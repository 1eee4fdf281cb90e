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

// The storage folder strictly above resolved, or empty.
QString storageAbove(const QString &resolved, const QByteArray &cardId)
{
    QStringList storages{HandsetFiles::phoneJavaFolder(),
                         HandsetFiles::phoneJavaFolderOfTaskManager()};
    const QString card = cardStorage(cardId);
    if (!card.isEmpty())
        storages << card;
    for (const QString &storage : storages) {
        const QString root = resolvedFolder(storage);
        if (!root.isEmpty() && resolved.startsWith(root + QLatin1Char('/')))
            return root;
    }
    return {};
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
    if (!isSafeName(jarName) || !isSafeName(cardId))
        return {};
    return cardStorage(cardId).toUtf8() + '/' + '/' + jarName + ".jar";
}

bool isSuiteFolder(const QByteArray &folder, const QByteArray &cardId)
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
    const QString storage = storageAbove(resolved, cardId);
    if (storage.isEmpty())
        return false;
    const QStringList below = resolved.mid(storage.size() + 1).split(QLatin1Char('/'));
    for (const QString &step : below) {
        if (isStorageFileName(step))
            return false;
    }
    return !holdsStorageFiles(resolved);
}

void removeSuiteFolder(const QByteArray &folder, const QByteArray &cardId)
{
    if (!isSuiteFolder(folder, cardId))
        return;
    // removeRecursively removes links themselves and never descends into them.
    QDir(resolvedFolder(QString::fromUtf8(folder))).removeRecursively();
}
} // namespace JavaStorage
