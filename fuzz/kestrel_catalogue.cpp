// The task manager's catalogue: the names and icons of the card and system registries, and the
// MIDlet names of the phone's index, as the task manager reads them.
// Input: card registry NUL system registry NUL phone index.

#include "fuzzroot.h"
#include "kestrel/model/catalogue.h"
#include "registries.h"
#include "zlanguage.h"
#include "zsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    static ZLanguage language;
    static ZSettings settings(language, root.file(QStringLiteral("/app/kestrel")));
    const QList<QByteArray> parts = splitInput(data, size, 3);
    root.write(Registries::cardRegistry(), parts[0]);
    root.write(Registries::systemRegistry(), parts[1]);
    root.write(Registries::phoneIndexOfTaskManager(), parts[2]);

    buildIconList(settings);
    for (const IconEntry &entry : std::as_const(settings.iconMap))
        FUZZ_CHECK(!entry.icon.isEmpty());
    buildJavaNameList(settings);
    for (auto it = settings.javaNameMap.cbegin(); it != settings.javaNameMap.cend(); ++it)
        FUZZ_CHECK(!it.key().contains(QLatin1String("||")));
    return 0;
}
