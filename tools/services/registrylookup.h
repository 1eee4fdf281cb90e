#pragma once

#include "platform/registries.h"
#include "platform/regularfile.h"

#include <QUuid>

// Finds applications in the handset's registries for the services. A registry over
// maxRegistryBytes is not read at all: the card is anyone's to fill, and the services must not
// be exhausted by it.
namespace RegistryLookup
{
constexpr qint64 maxRegistryBytes = RegularFile::maxBytes;

// The registries an AppID is searched in, in this order.
QStringList applicationRegistries();

// True when a file the services read (a registry, the document table) is small enough.
bool withinCap(const QString &handsetFile);

struct Found {
    bool found = false;
    Registries::Entry entry;
    QString registry; // the file it was found in
    // The registries skipped for their size before it was found (or not).
    QStringList tooLarge;
};

// The first entry registered under appId in the registries, in their order.
Found find(const QUuid &appId, const QStringList &registries);

// The MIDlet number of a Java application's entry, from its registry's record view.
QByteArray midletNumber(const Found &found);
} // namespace RegistryLookup
