#include "model/loadmonitor.h"

#include "platform/handsetroot.h"
#include "platform/regularfile.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace
{

// The start of a small kernel file as text; empty when it cannot be read as a regular file (a
// FIFO or a folder in its place is never waited on).
QByteArray readStart(const char *handsetFile)
{
    return RegularFile::start(handsetPath(QLatin1String(handsetFile)), 255);
}

// The share of a full bar, in whole pixels; a part outside 0 to whole gives an empty or a full
// bar. Figures are summed as doubles: a file may give any 64-bit number.
int barPixels(double part, double whole)
{
    if (whole <= 0)
        return 0;
    const double full = LoadPanel::memoryBarWidth;
    return int(qBound(0.0, full / whole * part, full));
}

QString megabytes(double kB)
{
    return QString::number(kB / 1024.0, 'f', 1) + QLatin1String("Mb");
}

// The number of a "/proc/meminfo" line once its key and unit are taken out; 0 when the rest
// is no number.
qint64 meminfoValue(QString line, const QString &key)
{
    line.replace(key, QLatin1String(" "));
    line.replace(QLatin1String("kB"), QLatin1String(" "));
    return line.trimmed().toLongLong();
}

// The unsigned decimal number at the start of text after blanks; -1 when there is none or it
// does not fit an int (a sign is no part of a count).
int leadingCount(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size() && std::isspace(uchar(text[i])))
        ++i;
    const qsizetype digits = i;
    qint64 value = 0;
    for (; i < text.size() && std::isdigit(uchar(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return -1;
    }
    return i == digits ? -1 : int(value);
}

} // namespace

int CpuLoadSampler::readCpuLoad()
{
    const QByteArray start = readStart("/proc/stat");
    if (start.isEmpty())
        return -1;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0;
    if (std::sscanf(start.constData(), "cpu %llu %llu %llu %llu", &user, &nice, &system, &idle) < 4)
        return -1;
    const quint64 busy = user + nice + system;
    const quint64 total = busy + idle;
    if (busy < prevBusy || total < prevTotal)
        prevBusy = prevTotal = 0;
    const quint64 dBusy = busy - prevBusy;
    const quint64 dTotal = total - prevTotal;
    prevBusy = busy;
    prevTotal = total;
    if (dTotal == 0)
        return 0;
    const double load = double(dBusy) * 100.0 / double(dTotal);
    return int(qMin(load, 100.0));
}

int readCpuClock()
{
    return leadingCount(readStart("/sys/mpm/op"));
}

MemInfo readMemInfo()
{
    MemInfo m;
    const struct {
        QString key;
        qint64 MemInfo::*value;
    } keys[] = {{QStringLiteral("MemFree:"), &MemInfo::memFree},
                {QStringLiteral("Cached:"), &MemInfo::cached},
                {QStringLiteral("MemTotal:"), &MemInfo::memTotal},
                {QStringLiteral("SwapFree:"), &MemInfo::swapFree},
                {QStringLiteral("SwapTotal:"), &MemInfo::swapTotal}};
    const QByteArray text = RegularFile::bytes(handsetPath(QStringLiteral("/proc/meminfo")));
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        for (const auto &k : keys) {
            if (m.*k.value == 0 && line.contains(k.key)) {
                m.*k.value = meminfoValue(line, k.key);
                break;
            }
        }
    }
    return m;
}

QString clockText(int mhz)
{
    return QString::number(mhz) + QLatin1String("MHz");
}

QString cpuLoadText(int load)
{
    return QString::number(load) + QLatin1Char('%');
}

int cpuCoverHeight(int load)
{
    return LoadPanel::cpuBarHeight - int(load * 0.38);
}

QString freeMemoryText(const MemInfo &m)
{
    return megabytes(double(m.memFree) + double(m.cached));
}

int memoryBarWidth(const MemInfo &m)
{
    const double total = double(m.memTotal);
    return barPixels(total - double(m.memFree) - double(m.cached), total);
}

QString freeSwapText(const MemInfo &m)
{
    return megabytes(double(m.swapFree));
}

int swapBarWidth(const MemInfo &m)
{
    return barPixels(double(m.swapFree), double(m.swapTotal));
}

QString captionText(const QTime &time)
{
    // One pass: replacing one by one would read the minute's digits as part of "%3".
    return QStringLiteral("Kestrel [%1:%3%2]")
        .arg(QString::number(time.hour()), QString::number(time.minute()),
             time.minute() < 10 ? QStringLiteral("0") : QString());
}
