/*
 * Copies the host's CPU clock into a file of the handset tree, once at construction and then at
 * each timer tick. Outside a simulated handset the timer is never started, so nothing is written.
 */
#include "cpuclock.h"

#include "platform/filereplace.h"
#include "platform/handsetroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{
// The task manager reads the clock every 3 seconds; follow the host as often.
constexpr int updateMs = 3000;

QByteArray readHostFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
} // namespace

CpuClock::CpuClock(QObject *parent) : QObject(parent)
{
    if (!isSimulatedHandset())
        return;
    connect(&timer, &QTimer::timeout, this, &CpuClock::update);
    timer.start(updateMs);
    update();
}

int CpuClock::hostMHz()
{
    bool ok = false;
    const QByteArray kHz =
        readHostFile("/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq").trimmed();
    const qint64 frequency = kHz.toLongLong(&ok);
    // The kernel gives kHz here: 1800000 becomes 1800.
    if (ok && frequency > 0)
        return int(frequency / 1000);

    static const QRegularExpression cpuMHz(QStringLiteral("^cpu MHz\\s*:\\s*(\\d+)"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match =
        cpuMHz.match(QString::fromLatin1(readHostFile("/proc/cpuinfo")));
    // The pattern stops at the decimal point, so "cpu MHz : 2400.123" gives 2400. Without a match
    // the captured text is empty, ok turns false and the result is -1.
    const int mhz = match.captured(1).toInt(&ok);
    return ok && mhz > 0 ? mhz : -1;
}

void CpuClock::update()
{
    const int mhz = hostMHz();
    if (mhz < 0 || mhz == written)
        return;
    const QString path = handsetPath(QStringLiteral("/sys/mpm/op"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The value is remembered only after a successful write, so a failed one is tried again at the
    // next tick.
    if (FileReplace::replace(path, QByteArray::number(mhz) + '\n', true))
        written = mhz;
}
