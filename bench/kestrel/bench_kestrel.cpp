// The task manager's costs in a simulated handset session (idle screen, a MIDlet, the media
// player and a program without a window running), with its default settings:
// - the scan (scanProcesses, Nativ, LoadIMG) at about 300 and 3,000 processes (the bench's
//   own children make up the number), beside `ps -eo pid,args` and the floor of what it reads,
//   interleaved round by round; and the scan that reads every command line (programs without
//   a window shown) beside its own floor;
// - the first pop-up of a fresh "kestrel -daemon" once it is ready (it echoes a key), from the
//   side key on the hard key channel to its first frame on the screen (on the X server, on X),
//   beside a resident bare Qt program making its window on a byte, on each platform bench/run
//   offers;
// - later pop-ups of the same objects in this process;
// - the resident instance's peak memory beside a bare Qt window that paints one text.
// - the catalogue of a card registry of 10,000 and 100,000 entries, time and peak memory, beside
//   a program that only reads the file.
// Only the bench's own children are started and ended.

#include "application/zapplication.h"
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "entry.h"
#include "figures.h"
#include "handsetsession.h"
#include "model/catalogue.h"
#include "model/processscan.h"
#include "platform/channels.h"
#include "platform/handsetkeys.h"
#include "platform/registries.h"
#include "screenshots/screenwindows.h"
#include "ui/taskrows.h"
#include "widgets/zlistbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace
{
constexpr int rounds = 11;
constexpr int residentPopUps = 10;
const char kestrelProgram[] = "/usr/SYSqtapp/kestrel/kestrel";
const char kestrelSettings[] = "/ezxlocal/download/appwrite/setup/kx_kestrel.cfg";

int processCount()
{
    return int(
        QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[1-9]*")}, QDir::Dirs).size());
}

// The scan floors: "/proc" read, and the command lines read of the processes given (none for
// every process).
void readProc(const std::vector<pid_t> &only)
{
    DIR *proc = ::opendir("/proc");
    char path[sizeof "/proc/" + sizeof(dirent::d_name) + sizeof "/cmdline"];
    char bytes[1023];
    while (const dirent *entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        if (!only.empty() &&
            std::find(only.begin(), only.end(), pid_t(std::atoi(entry->d_name))) == only.end())
            continue;
        std::snprintf(path, sizeof path, "/proc/%s/cmdline", entry->d_name);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = ::read(fd, bytes, sizeof bytes);
            ::close(fd);
        }
    }
    ::closedir(proc);
}

// The scan with about so many processes on the machine, the bench's own sleeping children
// making up the difference, beside ps and the floor of what the scan reads: "/proc", and with
// the default settings only the command lines of the processes that hold a window's channel
// (windows); with programs without a window shown, every command line.
void measureScan(ZSettings &settings, const ZLanguage &language, const Catalogue &catalogue,
                 const std::vector<pid_t> &windows, int processes, std::string &note)
{
    ChildProcesses sleepers;
    for (int i = processCount(); i < processes; ++i)
        sleepers.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    const int present = processCount();
    ZListBox list(QStringLiteral("%16I%294M%20M"), nullptr, 0, 40);
    const auto scan = [&](bool everyCmdline) {
        settings.showAppNoWindow = everyCmdline;
        ProcessScan found = scanProcesses(settings, language);
        if (settings.showNativIcon)
            catalogue.Nativ(found.tasks);
        catalogue.LoadIMG(found.tasks, settings);
        showTasks(list, found.tasks, settings.appDir);
    };
    Samples ours, everyCmdline, ps, windowsFloor, everyFloor;
    int rows = 0;
    {
        const QuietOutput quiet;
        interleave(rounds, {
                               [&] {
                                   ours.add(timeMs([&] { scan(false); }));
                                   rows = list.count();
                               },
                               [&] { everyCmdline.add(timeMs([&] { scan(true); })); },
                               [&] { ps.add(timeMs([] {
                                         runPeer({"ps", "-eo", "pid,args"});
                                     })); },
                               [&] { windowsFloor.add(timeMs([&] { readProc(windows); })); },
                               [&] { everyFloor.add(timeMs([] { readProc({}); })); },
                           });
    }
    settings.showAppNoWindow = false;
    const std::string count = std::to_string(present) + " processes";
    const Figure peer{"ps -eo pid,args", ps};
    printRow("task manager scan, default settings, " + count + " (" + std::to_string(rows) +
                 " rows; ps reads stat and cmdline of each, prints)",
             "ms", ours, peer, {"C readdir /proc + cmdline of windows", windowsFloor},
             {Aim::Floor, 1.5});
    printRow("task manager scan reading every command line, " + count, "ms", everyCmdline, peer,
             {"C readdir /proc + every cmdline", everyFloor}, {Aim::Floor, 1.5});
    char text[128];
    std::snprintf(text, sizeof text, " %d: %.2f / %.2f (floors %.2f / %.2f);", present,
                  ours.median() * 1000 / present, everyCmdline.median() * 1000 / present,
                  windowsFloor.median() * 1000 / present, everyFloor.median() * 1000 / present);
    note += text;
}

// A resident "kestrel -daemon" whose traces this reads.
class Resident
{
public:
    explicit Resident(const HandsetTree &tree, bool endOnFirstFrame = false)
    {
        if (endOnFirstFrame) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HANDSET_EXIT_ON_FIRST_PAINT"), QStringLiteral("1"));
            process.setProcessEnvironment(environment);
        }
        process.setStandardErrorFile(QProcess::nullDevice());
        const pid_t bench = ::getpid();
        process.setChildProcessModifier([bench] { endWithParent(bench); });
        process.start(tree.file(QLatin1String(kestrelProgram)), {QStringLiteral("-daemon")});
        if (!process.waitForStarted() || !waitForChannels({Channel::taskManager}, true))
            giveUp("the resident instance did not come up");
    }
    ~Resident()
    {
        if (process.state() != QProcess::NotRunning)
            process.terminate();
        process.waitForFinished();
        waitForChannels({Channel::taskManager}, false);
    }

    // Sends a released side key and waits for its echo: everything sent before is handled.
    void sync()
    {
        Channel::sendKey({HandsetKey::Side, Message::KeyReleased});
        ++keysSent;
        while (echoes() < keysSent) {
            if (!process.waitForReadyRead(10000))
                giveUp("the resident instance does not answer");
            output += process.readAllStandardOutput();
        }
    }

    // Waits until the resident echoes a released side key: it has prepared its first frame
    // and listens to the keys. Keys sent before it listened are lost; they are sent again.
    void waitUntilReady()
    {
        for (int tries = 0; echoes() == 0; ++tries) {
            if (tries == 100)
                giveUp("the resident instance does not answer");
            Channel::sendKey({HandsetKey::Side, Message::KeyReleased});
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
        }
        keysSent = echoes();
    }

    double peakMiB() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
        return -1;
    }

    QProcess process;

private:
    qsizetype echoes() const { return output.count("Key 4159, type 0\n"); }

    QByteArray output;
    qsizetype keysSent = 0;
};

// The peak memory of a resident instance after several pop-ups, each quit from its window.
double residentPeakMiB(const HandsetTree &tree)
{
    Resident resident(tree);
    for (int i = 0; i < residentPopUps; ++i) {
        Channel::sendShow();
        // The window is built by the first round trip and painted before the second ends.
        resident.sync();
        resident.sync();
        Channel::sendQuickQuit(resident.process.processId());
    }
    resident.sync();
    return resident.peakMiB();
}

void bareWindow(ChildProcesses &children, Samples &peakMiB)
{
    rusage usage{};
    children.waitFor(children.start(QStringLiteral(BARE_WINDOW)), &usage);
    peakMiB.add(usage.ru_maxrss / 1024.0);
}

// A fresh resident task manager, once ready, popped up by the side key on the hard key
// channel; it ends once that first frame is on the screen.
double firstPopUpMs(const HandsetTree &tree)
{
    Resident resident(tree, true);
    resident.waitUntilReady();
    return timeMs([&] {
        Channel::sendKey({HandsetKey::Side, Message::KeyPressed});
        if (!resident.process.waitForFinished(10000))
            giveUp("the resident instance showed no window");
    });
}

// The peer: a resident bare Qt program, once ready, making its window on a byte.
double barePopUpMs()
{
    QProcess bare;
    bare.start(QStringLiteral(BARE_RESIDENT));
    if (!bare.waitForReadyRead(10000) || !bare.readAll().startsWith("ready"))
        giveUp("the bare resident program did not come up");
    return timeMs([&] {
        bare.write("\n");
        if (!bare.waitForFinished(10000))
            giveUp("the bare resident program showed no window");
    });
}

void measureFirstPopUp(ChildProcesses &children, const HandsetTree &tree, const QString &platform)
{
    const OnPlatform on(platform);
    Samples popUp, bare, residentMiB, bareMiB;
    const std::vector<std::function<void()>> steps{
        [&] { popUp.add(firstPopUpMs(tree)); },
        [&] { bare.add(barePopUpMs()); },
        [&] { residentMiB.add(residentPeakMiB(tree)); },
        [&] { bareWindow(children, bareMiB); },
    };
    interleave(1, steps); // warms the caches, not counted
    popUp = bare = residentMiB = bareMiB = {};
    interleave(rounds, steps);
    const std::string where = " (" + platform.toStdString() + ")";
    printRow("first pop-up of a ready resident task manager, side key to first frame" + where, "ms",
             popUp, {"resident bare Qt window on a byte", bare}, {}, {Aim::Peer, 1.2});
    printRow("resident task manager peak memory after " + std::to_string(residentPopUps) +
                 " pop-ups" + where,
             "MiB", residentMiB, {"bare window", bareMiB}, {}, {Aim::Peer, 1.3});
}

// Later pop-ups: the resident's objects in this process, the window built afresh each time.
void measureLaterPopUps(ZSettings &settings, ZLanguage &language, const Catalogue &catalogue)
{
    WindowKeeper keeper(settings, language, catalogue);
    ScreenWindows screen(qApp, nullptr);
    Samples times;
    {
        const QuietOutput quiet;
        QCopChannel *own = QCopChannel::claim(Channel::taskManager);
        if (!own)
            qFatal("another task manager holds its channel");
        keeper.listenChannels(own);
        waitForChannels({Channel::taskManager}, true);
        for (int i = 0; i < rounds; ++i) {
            QEventLoop loop;
            QElapsedTimer timer;
            QObject::connect(
                &screen, &ScreenWindows::painted, &loop,
                [&] {
                    // The frame is finished once the paint events of this turn are done.
                    QTimer::singleShot(0, &loop, [&] {
                        times.add(timer.nsecsElapsed() / 1e6);
                        loop.quit();
                    });
                },
                Qt::SingleShotConnection);
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            timer.start();
            Channel::sendShow();
            loop.exec();
            keeper.deleteMainWindow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    printRow("later pop-ups of a resident task manager, show() to painted window (offscreen)", "ms",
             times, {}, {}, {});
}
} // namespace

// A card registry of so many MIDlet entries, about 140 bytes each as a large card's are, so that
// 100,000 of them stay under the readers' 16 MiB.
QByteArray cardRegistryOf(int entries)
{
    QByteArray text;
    for (int n = 0; n < entries; ++n) {
        const QByteArray id = QByteArray::number(n).rightJustified(6, '0');
        text += "[{00000000-0000-4000-8000-000000" + id + "}]\nAppType = 1\nExec = G" + id +
                "\nName = Game " + id + "\nMIDletNo=" + id.right(5) +
                "\nSimpleIcon = /mmc/mmca1/g/" + id + ".png\n\n";
    }
    return text;
}

// Milliseconds and peak MiB of the catalogue helper doing one kind of work.
void catalogueLoad(ChildProcesses &children, const char *work, Samples &ms, Samples &peakMiB)
{
    rusage usage{};
    ms.add(timeMs([&] {
        if (children.waitFor(children.start(QStringLiteral(CATALOGUE_LOAD), {work}), &usage) != 0)
            giveUp("the catalogue helper failed");
    }));
    peakMiB.add(usage.ru_maxrss / 1024.0);
}

// The catalogue of a card registry of so many entries beside reading its bytes: time and peak
// memory, each in a process of its own.
void measureLargeRegistry(ChildProcesses &children, const HandsetTree &tree, int entries)
{
    const QByteArray registry = cardRegistryOf(entries);
    tree.write(Registries::cardRegistry(), registry);
    Samples ms, miB, readMs, readMiB;
    interleave(7, {
                      [&] { catalogueLoad(children, "catalogue", ms, miB); },
                      [&] { catalogueLoad(children, "read", readMs, readMiB); },
                  });
    const std::string what = "catalogue of a card registry of " + std::to_string(entries) +
                             " entries (" + std::to_string(registry.size() / 1000) + " kB)";
    printRow(what + ", start to end", "ms", ms, {}, {"a program that only reads it", readMs}, {});
    printRow(what + ", peak memory", "MiB", miB, {}, {"a program that only reads it", readMiB},
             {Aim::Floor, 4.0});
}

int main(int argc, char **argv)
{
    static const HandsetTree tree;
    // Measured with the settings a first start has: none written yet.
    QFile::remove(tree.file(QLatin1String(kestrelSettings)));
    ZApplication app(argc, argv, ZApplication::GuiClient);
    ChildProcesses children;
    std::vector<pid_t> windowPids;
    for (const pid_t pid : startUsualPrograms(children, tree))
        windowPids.push_back(pid);

    ZLanguage language;
    auto quiet = std::make_unique<QuietOutput>();
    ZSettings settings(language, tree.file(QLatin1String(kestrelProgram)));
    Catalogue catalogue;
    catalogue.buildIconList();
    catalogue.buildJavaNameList(settings.javaFolderInSD);
    quiet.reset();
    std::string note = "task manager scan per process, us (default / every cmdline):";
    for (const int processes : {300, 3000})
        measureScan(settings, language, catalogue, windowPids, processes, note);
    printNote(note);
    for (const QString &platform : benchPlatforms())
        measureFirstPopUp(children, tree, platform);
    measureLaterPopUps(settings, language, catalogue);
    // Last: these replace the tree's card registry.
    for (const int entries : {10000, 100000})
        measureLargeRegistry(children, tree, entries);
    return 0;
}
