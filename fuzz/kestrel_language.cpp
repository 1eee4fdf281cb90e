// The task manager's language files: the texts of a file and its display name, as loading a
// language and listing the language folder read them.

#include "core/zlanguage.h"
#include "fuzzroot.h"
#include "platform/zconfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    root.write(QStringLiteral("/app/lng/Fuzz.lng"), file);

    ZLanguage language;
    language.appDir = root.file(QStringLiteral("/app/"));
    language.loadLngFile(QStringLiteral("Fuzz.lng"));
    for (const ZLanguage::Text &text : ZLanguage::texts) {
        const QString &shown = language.*text.member;
        FUZZ_CHECK(!shown.contains(QLatin1Char('\n')));
    }
    // The file is the only one of its folder, so its display name finds it.
    const QString host = root.file(QStringLiteral("/app/lng/Fuzz.lng"));
    const QString displayName =
        ZConfig(ZConfig::OwnFile{host}, false)
            .readEntry(QStringLiteral("Info"), QStringLiteral("LNG"), QStringLiteral("-"));
    FUZZ_CHECK(language.getLngFileNam(displayName) == QLatin1String("Fuzz.lng"));
    return 0;
}
