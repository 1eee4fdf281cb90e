#include "cardstorage.h"

#include "handsetfiles.h"
#include "registries.h"
#include "registryrecords.h"

namespace CardStorage
{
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
    if (file.outcome == StorageArea::Outcome::Done)
        found.cardId = Registries::cardIdOf(Registries::linesOf(file.content));
    return found;
}
} // namespace CardStorage
