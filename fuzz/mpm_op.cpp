// "/sys/mpm/op", the CPU clock, as the load panel reads and shows it.

#include "fuzzroot.h"
#include "model/loadmonitor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    root.write(QStringLiteral("/sys/mpm/op"),
               QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const int mhz = readCpuClock();
    FUZZ_CHECK(mhz >= -1);
    FUZZ_CHECK(clockText(mhz).endsWith(QLatin1String("MHz")));
    return 0;
}
