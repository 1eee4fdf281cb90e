// What a configuration file costs when it is large (20,000 lines): opening it, and one write
// with its flush, beside the floor of rewriting the same text plainly (write, fsync, rename);
// the two interleaved round by round.

#include "figures.h"
#include "platform/zconfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int groups = 1000;
constexpr int keysPerGroup = 19; // with its header, each group is 20 lines
constexpr int rounds = 15;

QByteArray largeText()
{
    QByteArray text;
    for (int g = 0; g < groups; ++g) {
        text += "[Group" + QByteArray::number(g) + "]\n";
        for (int k = 0; k < keysPerGroup; ++k)
            text += "Key" + QByteArray::number(k) + " = value " + QByteArray::number(g * k) + "\n";
    }
    return text;
}

// The floor: the whole text written to a companion, synced and renamed over the file. Like a
// settings save, it leaves the folder's sync to the system.
bool plainRewrite(const QByteArray &path, const QByteArray &text)
{
    const QByteArray companion = path + ".new";
    const int fd = ::open(companion.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written && ::rename(companion.constData(), path.constData()) == 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("large.cfg");
    const QByteArray text = largeText();
    const QByteArray floorPath = QFile::encodeName(dir.filePath("floor.cfg"));
    if (!dir.isValid() || !plainRewrite(QFile::encodeName(path), text)) {
        std::fprintf(stderr, "bench_config: cannot write %s\n", qPrintable(path));
        return 1;
    }
    const ZConfig::OwnFile file{path};

    Samples open;
    interleave(
        rounds, {[&] {
            open.add(timeMs([&] {
                ZConfig(file, false).readEntry(QStringLiteral("Group999"), QStringLiteral("Key18"));
            }));
        }});
    printRow("ZConfig open of a 20,000-line file", "ms", open, {}, {}, {});

    ZConfig config(file, false);
    Samples ours, floor;
    int value = 0;
    interleave(rounds, {
                           [&] {
                               ours.add(timeMs([&] {
                                   config.writeEntry(QStringLiteral("Group500"),
                                                     QStringLiteral("Key7"), ++value);
                                   config.flush();
                               }));
                           },
                           [&] { floor.add(timeMs([&] { plainRewrite(floorPath, text); })); },
                       });
    printRow("ZConfig one write + flush, 20,000-line file", "ms", ours, {},
             {"plain rewrite with fsync", floor}, {Aim::Floor, 1.3});
    return 0;
}
