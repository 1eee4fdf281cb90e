/*
 * Finds the card's Java storage folder in two independent ways. find() reads the card id from
 * CardRegistry, and folderOf() turns an id into a path once isSafeName() has passed it.
 * firstJavaFolder() ignores the registry and searches the card's system folder by name. No state
 * is kept here between calls.
 */
#include "platform/cardstorage.h"

#include "platform/handsetfiles.h"
#include "platform/handsetroot.h"
#include "platform/registries.h"
#include "platform/registryrecords.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace CardStorage
{
// Refuses ".." anywhere, so "a..b" fails too; an empty name passes.
bool isSafeName(const QByteArray &name)
{
    // A NUL byte would end the path early, at another file.
    return !name.contains('/') && !name.contains("..") && !name.contains('\0');
}

QString folderOf(const QByteArray &cardId)
{
    return isSafeName(cardId) ? HandsetFiles::cardStorageFolder(QString::fromLatin1(cardId))
                              : QString();
}

Found find()
{
    const StorageArea::AreaFile file =
        StorageArea::read(StorageArea::Area::Card, Registries::cardRegistry());
    Found found;
    found.outcome = file.outcome;
    // No CardRegistry where the card's Java folder leads off the card is none of the card's.
    if (file.outcome == StorageArea::Outcome::Missing &&
        StorageArea::HeldFolder(StorageArea::Area::Card,
                                QFile::encodeName(handsetPath(HandsetFiles::cardJavaFolder())))
                .outcome() == StorageArea::Outcome::Outside)
        found.outcome = StorageArea::Outcome::Outside;
    // For other outcomes the id stays empty, so only the outcome tells a missing registry from an
    // empty one.
    if (file.outcome == StorageArea::Outcome::Done)
        found.cardId = Registries::cardIdOf(Registries::linesOf(file.content));
    return found;
}
FirstJavaFolder firstJavaFolder()
{
    FirstJavaFolder found;
    const QFileInfo card(handsetPath(HandsetFiles::cardSystemFolder()));
    if (!card.isDir() || !card.isReadable())
        return found;
    found.cardOpened = true;
    // QDirIterator doesn't sort, so among several matches the file system's order decides.
    QDirIterator entries(card.filePath(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString name = entries.nextFileInfo().fileName();
        if (name.contains(QLatin1String("java_"))) {
            found.name = name;
            break;
        }
    }
    return found;
}
} // namespace CardStorage
