#pragma once

#include <QObject>
#include <QTimer>

// Keeps the handset's "/sys/mpm/op" (one decimal number, the CPU clock in MHz) at the host's
// CPU clock, where the host tells it. Only inside a handset tree: without EZX_ROOT the path is
// the kernel's own file, which is not ours to write.
class CpuClock : public QObject
{
    Q_OBJECT
public:
    explicit CpuClock(QObject *parent = nullptr);

    // The host's current CPU clock in MHz, -1 when the host does not tell.
    static int hostMHz();

private:
    void update();

    QTimer timer;
    int written = -1;
};
