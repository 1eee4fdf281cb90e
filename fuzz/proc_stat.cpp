// "/proc/stat" sampled twice, as the load panel does: every load is a percentage or unreadable.
// Input: first sample NUL second sample.

#include "fuzzroot.h"
#include "model/loadmonitor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzRoot root;
    const QList<QByteArray> samples = splitInput(data, size, 2);
    CpuLoadSampler sampler;
    for (const QByteArray &sample : samples) {
        root.write(QStringLiteral("/proc/stat"), sample);
        const int load = sampler.readCpuLoad();
        FUZZ_CHECK(load == -1 || (load >= 0 && load <= 100));
        const int cover = cpuCoverHeight(load);
        FUZZ_CHECK(cover >= 0 && cover <= LoadPanel::cpuBarHeight);
        cpuLoadText(load);
    }
    return 0;
}
