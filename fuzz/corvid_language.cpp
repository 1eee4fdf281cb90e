// The Java manager's language lookup: the handset's language from its system configuration, the
// language file it names beside the program, and a text of that file.
// Input: system configuration NUL language file.

#include "corvidtexts.h"
#include "fuzzroot.h"
#include "platform/handsetfiles.h"

#include <QFile>

namespace
{
const char *const keys[] = {"SK_QUIT", "OP_ABOUT", "PROP_NAME", "POP_DEL_TEXT", "FT_ABOUT"};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    const QList<QByteArray> parts = splitInput(data, size, 2);
    root.write(HandsetFiles::systemConfig(), parts[0]);
    const QString program = root.file(QStringLiteral("/app/corvid"));

    // The language never leads the file out of the program's folder.
    const QString languageFile = CorvidTexts::languageFile(program);
    FUZZ_CHECK(languageFile.startsWith(program + QLatin1Char('_')));
    FUZZ_CHECK(!languageFile.mid(program.size()).contains(QLatin1Char('/')));
    QFile lng(languageFile);
    const bool written = lng.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         lng.write(parts[1]) == parts[1].size();
    lng.close();

    CorvidTexts texts(program);
    for (const char *key : keys) {
        const QString text = texts.lc(key);
        FUZZ_CHECK(text.toUtf8().size() <= CorvidTexts::maxTextBytes);
        FUZZ_CHECK(!text.contains(QLatin1Char('\n')));
    }
    if (written)
        lng.remove();
    return 0;
}
