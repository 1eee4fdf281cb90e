/*
 * Searches the registries in the order given and returns the first entry whose AppID matches,
 * together with the registry it came from. That registry's name lets midletNumber read the same
 * file again for the entry's group.
 */
#include "registrylookup.h"

#include "platform/handsetroot.h"
#include "platform/registryrecords.h"

#include <QFileInfo>

namespace RegistryLookup
{
QStringList applicationRegistries()
{
    return {Registries::systemRegistry(), Registries::installedDB(), Registries::cardRegistry()};
}

bool withinCap(const QString &handsetFile)
{
    return QFileInfo(handsetPath(handsetFile)).size() <= maxRegistryBytes;
}

Found find(const QUuid &appId, const QStringList &registries)
{
    Found result;
    // Text that is no UUID parses to a null one, so a null appId would match entries with a broken
    // AppID.
    if (appId.isNull())
        return result;
    for (const QString &registry : registries) {
        if (!withinCap(registry)) {
            result.tooLarge << registry;
            // An oversized registry is noted and the search goes on with the next.
            continue;
        }
        for (const Registries::Entry &entry : Registries::readEntries(registry)) {
            if (QUuid::fromString(entry.appId.trimmed()) != appId)
                continue;
            result.found = true;
            result.entry = entry;
            result.registry = registry;
            return result;
        }
    }
    return result;
}

QByteArray midletNumber(const Found &found)
{
    if (!withinCap(found.registry))
        return {};
    return Registries::groupMidletNumber(Registries::readLines(found.registry), found.entry.group);
}
} // namespace RegistryLookup
