// A process's "maps" file as the information dialog lists the files mapped into it: each once,
// none empty, no shared-memory segment.

#include "fuzzroot.h"
#include "model/procfiles.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    root.write(QStringLiteral("/proc/4242/maps"),
               QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList files = mappedFiles(4242);
    FUZZ_CHECK(QSet<QString>(files.cbegin(), files.cend()).size() == files.size());
    for (const QString &file : files) {
        FUZZ_CHECK(file.startsWith(QLatin1Char('/')) && file == file.trimmed());
        FUZZ_CHECK(!file.contains(QLatin1String("/SYSV")) && !file.contains(QLatin1Char('\n')));
    }
    return 0;
}
