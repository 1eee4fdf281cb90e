// The card id from the card registry, and the paths built from it: none leads out of the card's
// Java folder.

#include "corvid/catalogue.h"
#include "fuzzroot.h"
#include "javastorage.h"
#include "platform/cardstorage.h"
#include "platform/handsetfiles.h"
#include "platform/registries.h"
#include "platform/registryrecords.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    const QByteArray registry(reinterpret_cast<const char *>(data), qsizetype(size));
    root.write(Registries::cardRegistry(), registry);

    const QByteArray id = CardStorage::find().cardId;
    FUZZ_CHECK(id == Registries::readCardId());
    FUZZ_CHECK(id.size() <= 15 && !id.contains('\n'));
    // The storage is one folder beside the card's Java folder, named after it.
    const QString storage = CardStorage::folderOf(id);
    const QString storagePrefix = HandsetFiles::cardJavaFolder() + QLatin1Char('_');
    if (!storage.isEmpty()) {
        FUZZ_CHECK(QDir::cleanPath(storage) == storage && storage.startsWith(storagePrefix));
        FUZZ_CHECK(!storage.mid(storagePrefix.size()).contains(QLatin1Char('/')));
    }
    const QByteArray jar = JavaStorage::cardJarPath(id, "suite");
    if (!jar.isEmpty())
        FUZZ_CHECK(QDir::cleanPath(QString::fromUtf8(jar)) ==
                   storage + QLatin1String("/suite.jar"));
    Catalogue::readCardSuites(id);
    return 0;
}
