/*
 * Turns the lines of a storage area's MIDlet index into a linked list of suite records. The phone
 * and card readers choose the index file and pass it to readSuites, which appends one record per
 * line, and recordOf fills the fields. The caller owns the returned list; null is an empty one.
 */
#include "catalogue.h"

#include "javastorage.h"
#include "midletindex.h"
#include "registries.h"
#include "registryrecords.h"

namespace Catalogue
{
namespace
{
appobj *readSuites(const QString &indexFile, bool onCard, const QByteArray &cardId)
{
    appobj *head = nullptr;
    for (const QByteArray &line : Registries::readLines(indexFile))
        AppList::append(head, recordOf(line, onCard, cardId));
    return head;
}
} // namespace

appobj *recordOf(const QByteArray &indexLine, bool onCard, const QByteArray &cardId)
{
    const Registries::IndexLine fields = Registries::splitIndexLine(indexLine);
    // Starts zero-filled, so jarPath stays empty when the path below does not fit: 319 bytes are
    // stored, 320 are not.
    appobj *record = newobj();
    setField(record->id, fields.midletNumber);
    setField(record->name, fields.name);
    setField(record->author, fields.vendor);
    setField(record->version, fields.version);
    setField(record->dir, fields.folder);
    const QByteArray jarPath = onCard ? JavaStorage::cardJarPath(cardId, fields.jarName)
                                      : JavaStorage::phoneJarPath(fields.jarName);
    // A path cut to the field would name another file: such a suite cannot be exported.
    if (jarPath.size() < qsizetype(sizeof record->jarPath))
        setField(record->jarPath, jarPath);
    return record;
}

appobj *readCardSuites(const QByteArray &cardId)
{
    // Checked first because the id goes into the choice of index file.
    if (!JavaStorage::isSafeName(cardId))
        return nullptr;
    return readSuites(Registries::cardIndex(QString::fromLatin1(cardId)), true, cardId);
}

appobj *readPhoneSuites()
{
    return readSuites(Registries::phoneIndex(), false, {});
}
} // namespace Catalogue
