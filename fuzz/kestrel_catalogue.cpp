// The task manager's catalogue: the names and icons of the card and system registries, and the
// MIDlet names of the phone's index, as the task manager reads them.
// Input: card registry NUL system registry NUL phone index.

#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "fuzzroot.h"
#include "kestrel/model/catalogue.h"
#include "platform/registries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    static ZLanguage language;
    static ZSettings settings(language, root.file(QStringLiteral("/app/kestrel")));
    const QList<QByteArray> parts = splitInput(data, size, 3);
    root.write(Registries::cardRegistry(), parts[0]);
    root.write(Registries::systemRegistry(), parts[1]);
    root.write(Registries::phoneIndexOfTaskManager(), parts[2]);

    Catalogue catalogue;
    catalogue.buildIconList();
    for (const IconEntry &entry : std::as_const(catalogue.iconMap))
        FUZZ_CHECK(!entry.icon.isEmpty());
    catalogue.buildJavaNameList(settings.javaFolderInSD);
    for (auto it = catalogue.javaNameMap.cbegin(); it != catalogue.javaNameMap.cend(); ++it)
        FUZZ_CHECK(!it.key().contains(QLatin1String("||")));
    return 0;
}
