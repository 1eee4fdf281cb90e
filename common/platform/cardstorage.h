#pragma once

#include "platform/storagearea.h"

#include <QByteArray>
#include <QString>

// The card's Java storage: the folder "/mmc/mmca1/.system/java_" + the card id that
// CardRegistry names.
namespace CardStorage
{
// A card id or a file name that holds "/", ".." or a NUL byte would name a path elsewhere:
// such a text is never used to build one.
bool isSafeName(const QByteArray &name);

// The storage folder (a handset path) of a card id; empty for an unsafe id.
QString folderOf(const QByteArray &cardId);

struct Found {
    // Done: the card id was read (an empty file gives an empty one); Missing: no CardRegistry;
    // Outside: CardRegistry leads off the card, and names no storage of the card's.
    StorageArea::Outcome outcome = StorageArea::Outcome::Missing;
    QByteArray cardId;
};
// The card id of CardRegistry, read as the card's own file.
Found find();

// The task manager's choice: the first folder of the card's system folder whose name holds
// "java_". cardOpened is false when the card's system folder cannot be listed; name is null
// when no folder is chosen.
struct FirstJavaFolder {
    bool cardOpened = false;
    QString name;
};
FirstJavaFolder firstJavaFolder();
} // namespace CardStorage
