#include "catalogue.h"

#include "javastorage.h"
#include "platform/cardstorage.h"
#include "platform/handsetroot.h"
#include "platform/registries.h"
#include "platform/storagearea.h"

#include <QFile>

namespace Catalogue
{
namespace
{
using StorageArea::Area;
using StorageArea::Outcome;

Suites readSuites(Area area, const QString &indexFile, const QByteArray &cardId)
{
    Suites read;
    const StorageArea::AreaFile index = StorageArea::read(area, indexFile);
    read.leadsElsewhere = index.outcome == Outcome::Outside;
    const QList<Registries::IndexLine> lines = Registries::indexLinesOf(index.content);
    read.suites.reserve(lines.size());
    for (const Registries::IndexLine &line : lines)
        read.suites.append(recordOf(line, area == Area::Card, cardId));
    return read;
}
} // namespace

appobj recordOf(const Registries::IndexLine &fields, bool onCard, const QByteArray &cardId)
{
    appobj record;
    record.id = cutToWidth(fields.midletNumber, appobj::idWidth);
    record.name = cutToWidth(fields.name, appobj::textWidth);
    record.author = cutToWidth(fields.vendor, appobj::textWidth);
    record.version = cutToWidth(fields.version, appobj::textWidth);
    record.dir = cutToWidth(fields.folder, appobj::dirWidth);
    const QByteArray jarPath = onCard ? JavaStorage::cardJarPath(cardId, fields.jarName)
                                      : JavaStorage::phoneJarPath(fields.jarName);
    // A path cut to the field would name another file: such a suite cannot be exported.
    if (jarPath.size() <= appobj::jarPathWidth)
        record.jarPath = jarPath;
    return record;
}

appobj recordOf(const QByteArray &indexLine, bool onCard, const QByteArray &cardId)
{
    return recordOf(Registries::splitIndexLine(indexLine), onCard, cardId);
}

Suites readCardSuites(const QByteArray &cardId)
{
    const QString storage = CardStorage::folderOf(cardId);
    if (storage.isEmpty())
        return {};
    const StorageArea::HeldFolder folder(Area::Card, QFile::encodeName(handsetPath(storage)));
    if (folder.outcome() == Outcome::Outside) {
        Suites none;
        none.leadsElsewhere = true;
        return none;
    }
    return readSuites(Area::Card, Registries::cardIndex(QString::fromLatin1(cardId)), cardId);
}

Suites readPhoneSuites()
{
    return readSuites(Area::Phone, Registries::phoneIndex(), {});
}
} // namespace Catalogue
