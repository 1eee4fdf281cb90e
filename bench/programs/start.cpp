// Start of each program of the suite up to its first frame (on the X server, when on X), and
// its peak memory then, beside a bare Qt window that paints one text; every program a fresh
// process, all of them interleaved round by round, on each platform bench/run offers. As on a
// handset: in the bench's own process namespace (bench/run), with what a session runs beside
// its program there.

#include "figures.h"
#include "handsetsession.h"

#include <QCoreApplication>

#include <string>
#include <sys/resource.h>

namespace
{
constexpr int rounds = 11;

struct Program {
    const char *name;
    const char *handsetPath;
    double startAim; // times the bare window's start
};
const Program programs[] = {
    {"kestrel", "/usr/SYSqtapp/kestrel/kestrel", 1.2},
    {"filer", "/usr/SYSqtapp/filer/filer", 1.5},
    {"corvid", "/usr/SYSqtapp/corvid/corvid", 1.5},
    {"powermenu", "/usr/SYSqtapp/powermenu/powermenu", 1.5},
};
constexpr double memoryAim = 1.3;

struct Start {
    Samples ms;
    Samples peakMiB;
};

void runOnce(ChildProcesses &children, const QString &program, Start &start)
{
    rusage usage{};
    start.ms.add(timeMs([&] { children.waitFor(children.start(program), &usage); }));
    start.peakMiB.add(usage.ru_maxrss / 1024.0);
}

void measure(ChildProcesses &children, const HandsetTree &tree, const QString &platform)
{
    const OnPlatform on(platform);
    const QString bareWindow = QStringLiteral(BARE_WINDOW);
    Start bare;
    std::vector<Start> starts(std::size(programs));
    std::vector<std::function<void()>> steps{[&] { runOnce(children, bareWindow, bare); }};
    for (size_t i = 0; i < std::size(programs); ++i) {
        const QString program = tree.file(QLatin1String(programs[i].handsetPath));
        steps.push_back([&, program, i] { runOnce(children, program, starts[i]); });
    }
    interleave(1, steps); // warms the caches, not counted
    bare = {};
    starts.assign(std::size(programs), {});
    interleave(rounds, steps);

    const std::string where = ", handset's own PID namespace (" + platform.toStdString() + ")";
    for (size_t i = 0; i < std::size(programs); ++i) {
        const std::string name = programs[i].name;
        printRow(name + " start to first frame" + where, "ms", starts[i].ms,
                 {"bare window", bare.ms}, {}, {Aim::Peer, programs[i].startAim});
        printRow(name + " peak memory at first frame" + where, "MiB", starts[i].peakMiB,
                 {"bare window", bare.peakMiB}, {}, {Aim::Peer, memoryAim});
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    static const HandsetTree tree;
    ChildProcesses children;
    startUsualPrograms(children, tree);
    printNote("start rows: each program and the bare window a fresh process in the bench's own PID "
              "namespace, whose /proc holds only the handset services, idle screen, media "
              "player, program without a window and MIDlet, started as a session starts them");
    qputenv("HANDSET_EXIT_ON_FIRST_PAINT", "1");
    for (const QString &platform : benchPlatforms())
        measure(children, tree, platform);
    return 0;
}
