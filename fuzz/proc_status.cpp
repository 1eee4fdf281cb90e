// A process's "status" file, read field by field as the information dialog shows it.

#include "fuzzroot.h"
#include "model/procfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    root.write(QStringLiteral("/proc/4242/status"),
               QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const char *key : {"VmSize:", "State:", "Threads:", "Uid:"}) {
        // Holds for input without the field too, so the reading must name the key even then.
        const QString line = readStatusField(4242, QLatin1String(key), true);
        FUZZ_CHECK(line.contains(QLatin1String(key)) && line == line.simplified());
        // Only the ends must be free of blanks here: the whole line above is simplified, while a
        // value may keep tabs inside.
        const QString value = readStatusField(4242, QLatin1String(key), false);
        FUZZ_CHECK(value == value.trimmed() && !value.contains(QLatin1Char('\n')));
    }
    return 0;
}
