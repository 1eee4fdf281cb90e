#pragma once

#include <QString>
#include <QTime>

// The load panel's figures, read from the handset's kernel files and turned into the texts and
// bar sizes the panel shows.

namespace LoadPanel
{
const int cpuBarHeight = 38;       // pixels of the full vertical CPU bar
const int memoryBarWidth = 48;     // pixels of the full memory and swap bars
const int updateIntervalMs = 3000; // CPU figures and the clock refresh this often
} // namespace LoadPanel

// The CPU load between two samples of "/proc/stat". A new sampler compares its first sample
// with 0, so it gives the average load since the system started.
class CpuLoadSampler
{
public:
    // Percent 0 to 100 of the ticks since the previous sample spent busy (user, nice, system);
    // 0 when no tick passed; -1 when "/proc/stat" cannot be read. A counter that went
    // backwards (a kernel that reset or wrapped it) starts afresh from 0 instead of giving a
    // delta.
    int readCpuLoad();

    quint64 prevBusy = 0;  // busy ticks of the previous sample
    quint64 prevTotal = 0; // busy and idle ticks of the previous sample
};

// The CPU clock in MHz from "/sys/mpm/op"; -1 when it cannot be read or holds no unsigned
// number that fits an int.
int readCpuClock();

// The memory figures of "/proc/meminfo" in kB; all 0 when it cannot be read.
struct MemInfo {
    qint64 memFree = 0;
    qint64 cached = 0;
    qint64 memTotal = 0;
    qint64 swapFree = 0;
    qint64 swapTotal = 0;
};
MemInfo readMemInfo();

QString clockText(int mhz);    // "312MHz"
QString cpuLoadText(int load); // "42%"
// Height of the cover over the CPU bar: the bar shows the load; -1 shows it empty.
int cpuCoverHeight(int load);
QString freeMemoryText(const MemInfo &m); // MemFree + Cached, "9.8Mb"
int memoryBarWidth(const MemInfo &m);     // the used share of the bar
QString freeSwapText(const MemInfo &m);   // SwapFree, "0.0Mb"
int swapBarWidth(const MemInfo &m);       // the free share of the bar
// The window title with the clock: "Kestrel [9:05]".
QString captionText(const QTime &time);
