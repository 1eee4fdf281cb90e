// "/proc/meminfo" as the load panel reads it, and the texts and bars it makes of the figures.

#include "fuzzroot.h"
#include "model/loadmonitor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    root.write(QStringLiteral("/proc/meminfo"),
               QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const MemInfo memory = readMemInfo();
    const int used = memoryBarWidth(memory);
    FUZZ_CHECK(used >= 0 && used <= LoadPanel::memoryBarWidth);
    const int swap = swapBarWidth(memory);
    FUZZ_CHECK(swap >= 0 && swap <= LoadPanel::memoryBarWidth);
    FUZZ_CHECK(freeMemoryText(memory).endsWith(QLatin1String("Mb")));
    FUZZ_CHECK(freeSwapText(memory).endsWith(QLatin1String("Mb")));
    return 0;
}
