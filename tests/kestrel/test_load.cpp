/*
 * Tests the figures read from the kernel's files and their way to the screen: load, clock, memory
 * and swap, each as a number, a text or the length of a bar. A row supplies the content of a file,
 * the fixture tree serves it, and the result of the reader is passed on to the formatting
 * functions. Only the load depends on history, so its sampler is kept over two readings; the
 * others start afresh with each call. A null array in a row stands for a missing file, an empty
 * one for a file without content.
 */
#include "fixturetree.h"
#include "handsettest.h"
#include "kestreltest.h"
#include "model/loadmonitor.h"

#include <QTest>

namespace
{
// What a kernel of today writes, its swap-cache line after the page cache's.
const QByteArray kernelMeminfo = "MemTotal:       40000 kB\n"
                                 "MemFree:         5000 kB\n"
                                 "MemAvailable:   20000 kB\n"
                                 "Buffers:          100 kB\n"
                                 "Cached:          5000 kB\n"
                                 "SwapCached:       777 kB\n"
                                 "Active:         10000 kB\n"
                                 "SwapTotal:       8192 kB\n"
                                 "SwapFree:        2048 kB\n";
} // namespace

// Lets the type be stored in a QVariant, as a column of test data requires; it has to come before
// the first use.
Q_DECLARE_METATYPE(KernelFileStandIn)

class TestLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cpuLoadBetweenSamples_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second"); // null: the file is gone by then
        QTest::addColumn<int>("firstLoad");
        QTest::addColumn<int>("secondLoad");

        // Only the first four numbers count: 20 busy of 100 give 20. Then busy grows by 40 and the
        // total by 60, and 66.7 is cut to 66.
        QTest::newRow("first sample is the average since start, then the delta")
            << QByteArray("cpu  10 0 10 80 5 0 0 0 0 0\ncpu0 10 0 10 80\n")
            << QByteArray("cpu  40 0 20 100 5 0 0 0 0 0\n") << 20 << 66;
        // The total did not grow, so the answer is 0 and nothing is divided by zero.
        QTest::newRow("no tick in between")
            << QByteArray("cpu 10 0 10 80\n") << QByteArray("cpu 10 0 10 80\n") << 20 << 0;
        QTest::newRow("all idle") << QByteArray("cpu 0 0 0 50\n") << QByteArray("cpu 0 0 0 150\n")
                                  << 0 << 0;
        QTest::newRow("all busy") << QByteArray("cpu 1 1 1 0\n") << QByteArray("cpu 11 11 11 0\n")
                                  << 100 << 100;
        // 10 of 110 give 9. Then busy grows by 10 but the total only by 5, which would be 200%.
        QTest::newRow("busy grew more than the total: held at 100")
            << QByteArray("cpu 10 0 0 100\n") << QByteArray("cpu 20 0 0 95\n") << 9 << 100;
        // The total falls from 10000 to 4, so the old sample is dropped and 2 of 4 give 50.
        QTest::newRow("counters went backwards: afresh from 0")
            << QByteArray("cpu 1000 0 1000 8000\n") << QByteArray("cpu 1 0 1 2\n") << 20 << 50;
        // The total rises from 100 to 140 while busy falls from 50 to 40. That also starts afresh:
        // 40 of 140 give 28.
        QTest::newRow("busy went backwards, total did not")
            << QByteArray("cpu 50 0 0 50\n") << QByteArray("cpu 40 0 0 100\n") << 50 << 28;
        // Multiplying such a counter by 100 would overflow 64 bits, yet the first load must be
        // 100. After it only the 100 idle ticks are new, so the second is 0.
        QTest::newRow("counters near the 64-bit end")
            << QByteArray("cpu 18446744073709551000 0 0 0\n")
            << QByteArray("cpu 18446744073709551000 0 0 100\n") << 100 << 0;
        QTest::newRow("file gone") << QByteArray("cpu 1 0 1 2\n") << QByteArray() << 50 << -1;
        // Fewer than four numbers make the line unusable.
        QTest::newRow("three numbers")
            << QByteArray("cpu 1 2 3\n") << QByteArray("cpu 1 2\n") << -1 << -1;
        QTest::newRow("not a stat file")
            << QByteArray("intr 1 2 3 4\n") << QByteArray("") << -1 << -1;
    }
    void cpuLoadBetweenSamples()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(int, firstLoad);
        QFETCH(int, secondLoad);
        FixtureTree tree({{"/proc/stat", first}});
        // One sampler serves both readings, as the second load is the difference from the sample
        // it remembers.
        CpuLoadSampler sampler;
        QCOMPARE(sampler.readCpuLoad(), firstLoad);
        if (second.isNull())
            QVERIFY(QFile::remove(tree.file("/proc/stat")));
        else
            tree.write("/proc/stat", second);
        QCOMPARE(sampler.readCpuLoad(), secondLoad);
    }

    void cpuLoadWithoutFile()
    {
        FixtureTree tree;
        CpuLoadSampler sampler;
        QCOMPARE(sampler.readCpuLoad(), -1);
        QCOMPARE(cpuLoadText(-1), QStringLiteral("-1%"));
        // An unknown load covers the whole bar, just as an idle one does.
        QCOMPARE(cpuCoverHeight(-1), LoadPanel::cpuBarHeight);
    }

    void cpuClock_data()
    {
        QTest::addColumn<QByteArray>("op"); // null: no such file
        QTest::addColumn<int>("mhz");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("312\n") << 312 << "312MHz";
        QTest::newRow("blanks before") << QByteArray("  416") << 416 << "416MHz";
        QTest::newRow("missing") << QByteArray() << -1 << "-1MHz";
        QTest::newRow("empty") << QByteArray("") << -1 << "-1MHz";
        QTest::newRow("not a number") << QByteArray("fast\n") << -1 << "-1MHz";
        // A negative clock is reported as -1 like any unreadable one, not as the number in the
        // file.
        QTest::newRow("negative") << QByteArray("-66666\n") << -1 << "-1MHz";
        // Above the largest int, 2147483647, the value is refused and not wrapped round.
        QTest::newRow("beyond int") << QByteArray("3000000000\n") << -1 << "-1MHz";
        QTest::newRow("largest int") << QByteArray("2147483647") << 2147483647 << "2147483647MHz";
    }
    void cpuClock()
    {
        QFETCH(QByteArray, op);
        QFETCH(int, mhz);
        QFETCH(QString, text);
        FixtureTree tree;
        if (!op.isNull())
            tree.write("/sys/mpm/op", op);
        QCOMPARE(readCpuClock(), mhz);
        QCOMPARE(clockText(readCpuClock()), text);
    }

    // A crafted tree's stand-ins for the three kernel files: never waited on, never read whole
    // when huge; what only the start of is read (the CPU figures) is read from that start.
    void kernelFilesOfAnotherKind_data()
    {
        QTest::addColumn<KernelFileStandIn>("kind");
        QTest::addColumn<int>("load");
        QTest::addColumn<int>("clock");
        QTest::newRow("FIFO") << KernelFileStandIn::Fifo << -1 << -1;
        QTest::newRow("folder") << KernelFileStandIn::Folder << -1 << -1;
        // The start of the file is enough for 6 busy of 10, 60%, and for the clock. The memory
        // figures stay at zero even here.
        QTest::newRow("huge") << KernelFileStandIn::Huge << 60 << 312;
    }
    void kernelFilesOfAnotherKind()
    {
        QFETCH(KernelFileStandIn, kind);
        QFETCH(int, load);
        QFETCH(int, clock);
        FixtureTree tree;
        // All three files hold usable figures for their kind, so a result of -1 or 0.0 shows that
        // the content was not taken. A reader that waited on the FIFO would hang here.
        plantKernelFile(tree, "/proc/stat", kind, "cpu 1 2 3 4\n");
        plantKernelFile(tree, "/sys/mpm/op", kind, "312\n");
        plantKernelFile(tree, "/proc/meminfo", kind, "MemTotal: 40000 kB\nMemFree: 2048 kB\n");
        // A new sampler has no earlier reading and gives the average since the start.
        QCOMPARE(CpuLoadSampler().readCpuLoad(), load);
        QCOMPARE(readCpuClock(), clock);
        const MemInfo m = readMemInfo();
        // Had the file been read, 2048 kB free would show as 2.0Mb.
        QCOMPARE(freeMemoryText(m), QStringLiteral("0.0Mb"));
        QCOMPARE(memoryBarWidth(m), 0);
    }

    void cpuBar_data()
    {
        QTest::addColumn<int>("load");
        QTest::addColumn<int>("cover");
        // The cover hides the part of the 38 pixels that is not in use. Its height is 38 less load
        // * 38 / 100 cut to a whole number: a load of 1 takes off nothing, 3 takes off 1 and 50
        // takes off 19.
        QTest::newRow("idle") << 0 << 38;
        QTest::newRow("1 is still empty") << 1 << 38;
        QTest::newRow("3") << 3 << 37;
        QTest::newRow("half") << 50 << 19;
        QTest::newRow("full") << 100 << 0;
        QTest::newRow("unknown is empty") << -1 << 38;
    }
    void cpuBar()
    {
        QFETCH(int, load);
        QFETCH(int, cover);
        QCOMPARE(cpuCoverHeight(load), cover);
    }

    void memoryFigures_data()
    {
        QTest::addColumn<QByteArray>("meminfo"); // null: no such file
        QTest::addColumn<QString>("ramText");
        QTest::addColumn<int>("ramBar");
        QTest::addColumn<QString>("swapText");
        QTest::addColumn<int>("swapBar");

        // Free memory is MemFree + Cached, 10000 kB, shown as 9.8. The memory bar shows the used
        // part, 30000 of 40000 on 48 pixels, so 36; the swap bar shows the free part, 2048 of
        // 8192, so 12.
        QTest::newRow("kernel file, swap cache not taken for the page cache")
            << kernelMeminfo << "9.8Mb" << 36 << "2.0Mb" << 12;
        // Taking the 512 kB of swap cache for the page cache would show 1.5Mb instead of 1.0Mb.
        QTest::newRow("page cache 0: the swap cache line reads as no number")
            << QByteArray("MemTotal: 2048 kB\nMemFree: 1024 kB\nCached: 0 kB\n"
                          "SwapCached: 512 kB\n")
            << "1.0Mb" << 24 << "0.0Mb" << 0;
        // A swap total of 0 gives an empty bar without a division by zero.
        QTest::newRow("no swap") << QByteArray("MemTotal: 1024 kB\nMemFree: 1024 kB\n"
                                               "SwapTotal: 0 kB\nSwapFree: 0 kB\n")
                                 << "1.0Mb" << 0 << "0.0Mb" << 0;
        QTest::newRow("all swap free")
            << QByteArray("SwapTotal: 100 kB\nSwapFree: 100 kB\n") << "0.0Mb" << 0 << "0.1Mb" << 48;
        // Of 1000 kB, 750 are used, which gives 36 of 48 pixels.
        QTest::newRow("first line of a key wins")
            << QByteArray("MemTotal: 1000 kB\nMemTotal: 9 kB\nMemFree: 250 kB\n") << "0.2Mb" << 36
            << "0.0Mb" << 0;
        // The used part would be negative and the free swap far above its total; the bars stop at
        // 0 and 48, while the texts show the figures as read.
        QTest::newRow("more free than there is: bars held to their size")
            << QByteArray("MemTotal: 100 kB\nMemFree: 200 kB\nSwapTotal: 1 kB\n"
                          "SwapFree: 999999999999 kB\n")
            << "0.2Mb" << 0 << "976562500.0Mb" << 48;
        // The sum is 18446744073709551614 kB, twice what a signed 64-bit number holds.
        QTest::newRow("figures at the 64-bit limit add up without overflow")
            << QByteArray("MemTotal: 1 kB\nMemFree: 9223372036854775807 kB\n"
                          "Cached: 9223372036854775807 kB\n")
            << "18014398509481984.0Mb" << 0 << "0.0Mb" << 0;
        // The line with "lots" is passed over and the next one of the same key is used. Without
        // MemTotal the memory bar stays at 0.
        QTest::newRow("unreadable value")
            << QByteArray("MemFree: lots kB\nMemFree: 2048 kB\n") << "2.0Mb" << 0 << "0.0Mb" << 0;
        QTest::newRow("missing") << QByteArray() << "0.0Mb" << 0 << "0.0Mb" << 0;
    }
    void memoryFigures()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(QString, ramText);
        QFETCH(int, ramBar);
        QFETCH(QString, swapText);
        QFETCH(int, swapBar);
        FixtureTree tree;
        if (!meminfo.isNull())
            tree.write("/proc/meminfo", meminfo);
        // One reading serves all four figures, so they belong to the same moment.
        const MemInfo m = readMemInfo();
        QCOMPARE(freeMemoryText(m), ramText);
        QCOMPARE(memoryBarWidth(m), ramBar);
        QCOMPARE(freeSwapText(m), swapText);
        QCOMPARE(swapBarWidth(m), swapBar);
    }

    void caption_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("title");
        // The minute is filled up to two digits, the hour is not.
        QTest::newRow("minute below 10") << QTime(9, 5) << "Kestrel [9:05]";
        QTest::newRow("midnight") << QTime(0, 0) << "Kestrel [0:00]";
        QTest::newRow("minute 10") << QTime(12, 10) << "Kestrel [12:10]";
        QTest::newRow("last minute") << QTime(23, 59) << "Kestrel [23:59]";
    }
    void caption()
    {
        QFETCH(QTime, time);
        QFETCH(QString, title);
        QCOMPARE(captionText(time), title);
    }
};

// No widget is created here, so a QCoreApplication is enough.
HANDSET_TEST_MAIN(QCoreApplication, TestLoad)
#include "test_load.moc"
