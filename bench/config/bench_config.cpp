// What a configuration file costs when it is large: opening a 20,000-line file, writing 2,000
// new keys and 2,000 changed values into it, and saving after each single write.

#include "zconfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace
{

constexpr int groups = 1000;
constexpr int keysPerGroup = 19; // with its header, each group is 20 lines

// Runs op once and prints how long it took, in all and per step.
void measure(const char *what, int steps, const std::function<void()> &op)
{
    QElapsedTimer clock;
    clock.start();
    op();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("%-44s %10.1f ms (%8.1f us per step, %d steps)\n", what, ms, ms * 1000 / steps,
                steps);
    std::fflush(stdout);
}

QString group(int i)
{
    return QStringLiteral("Group%1").arg(i % groups);
}

bool writeLargeFile(const QString &path)
{
    QByteArray text;
    for (int g = 0; g < groups; ++g) {
        text += "[Group" + QByteArray::number(g) + "]\n";
        for (int k = 0; k < keysPerGroup; ++k)
            text += "Key" + QByteArray::number(k) + " = value " + QByteArray::number(g * k) + "\n";
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("large.cfg");
    if (!dir.isValid() || !writeLargeFile(path)) {
        std::fprintf(stderr, "bench_config: cannot write %s\n", qPrintable(path));
        return 1;
    }
    const ZConfig::OwnFile file{path};

    measure("open a 20,000-line file", 20, [&] {
        for (int i = 0; i < 20; ++i)
            ZConfig(file, false).readEntry("Group999", "Key18");
    });

    {
        ZConfig config(file, false);
        measure("write 2,000 new keys", 2000, [&] {
            for (int i = 0; i < 2000; ++i)
                config.writeEntry(group(i), QStringLiteral("New%1").arg(i), i);
        });
        measure("flush those 2,000 new keys", 2000, [&] { config.flush(); });
        measure("write 2,000 changed values", 2000, [&] {
            for (int i = 0; i < 2000; ++i)
                config.writeEntry(group(i), QStringLiteral("Key%1").arg(i % keysPerGroup), -i);
        });
        measure("flush those 2,000 changed values", 2000, [&] { config.flush(); });
    }

    {
        ZConfig config(file, false);
        measure("write and flush one new key, 100 times", 100, [&] {
            for (int i = 0; i < 100; ++i) {
                config.writeEntry(group(i), QStringLiteral("Saved%1").arg(i), i);
                config.flush();
            }
        });
    }
    return 0;
}
