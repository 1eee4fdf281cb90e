// The task manager's costs in a simulated handset session (idle screen, a MIDlet, the media
// player and a program without a window running), with its default settings:
// - the scan (scanProcesses, Nativ, LoadIMG) with 1,000 extra processes, beside `ps -eo
//   pid,args` and a bare C loop reading every command line, interleaved round by round; and
//   the scan that reads every command line (programs without a window shown) beside the same;
// - the first pop-up of a fresh "kestrel -daemon", from "show()" sent on its channel to its
//   first frame on the screen (on the X server, on X), on each platform bench/run offers;
// - later pop-ups of the same objects in this process;
// - the resident instance's peak memory beside a bare Qt window that paints one text.
// Only the bench's own children are started and ended.

#include "application/zapplication.h"
#include "channels.h"
#include "entry.h"
#include "figures.h"
#include "handsetkeys.h"
#include "handsetsession.h"
#include "kestrel/model/catalogue.h"
#include "processscan.h"
#include "screenshots/screenwindows.h"
#include "taskrows.h"
#include "widgets/zlistbox.h"
#include "zlanguage.h"
#include "zsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace
{
constexpr int extraProcesses = 1000;
constexpr int rounds = 11;
constexpr int residentPopUps = 10;
const char kestrelProgram[] = "/usr/SYSqtapp/kestrel/kestrel";
const char kestrelSettings[] = "/ezxlocal/download/appwrite/setup/kx_kestrel.cfg";

int processCount()
{
    return int(
        QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[1-9]*")}, QDir::Dirs).size());
}

// The floor: every command line of "/proc" read once, as a plain C loop does it.
void readEveryCmdline()
{
    DIR *proc = ::opendir("/proc");
    char path[sizeof "/proc/" + sizeof(dirent::d_name) + sizeof "/cmdline"];
    char bytes[1023];
    while (const dirent *entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        std::snprintf(path, sizeof path, "/proc/%s/cmdline", entry->d_name);
        const int fd = ::open(path, O_RDONLY);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = ::read(fd, bytes, sizeof bytes);
            ::close(fd);
        }
    }
    ::closedir(proc);
}

void measureScan(ZSettings &settings, const ZLanguage &language, const Catalogue &catalogue)
{
    ChildProcesses sleepers;
    for (int i = 0; i < extraProcesses; ++i)
        sleepers.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    const std::string processes = std::to_string(processCount()) + " processes";
    ZListBox list(QStringLiteral("%16I%294M%20M"), nullptr, 0, 40);
    const auto scan = [&](bool everyCmdline) {
        settings.showAppNoWindow = everyCmdline;
        ProcessScan found = scanProcesses(settings, language);
        if (settings.showNativIcon)
            catalogue.Nativ(found.tasks);
        catalogue.LoadIMG(found.tasks, settings);
        showTasks(list, found.tasks, settings.appDir);
    };
    Samples ours, everyCmdline, ps, cLoop;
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
                               [&] { cLoop.add(timeMs(readEveryCmdline)); },
                           });
    }
    settings.showAppNoWindow = false;
    printRow("task manager scan, default settings, " + processes + " (" + std::to_string(rows) +
                 " rows)",
             "ms", ours, {"ps -eo pid,args", ps}, {"C loop reading every cmdline", cLoop},
             {Aim::Peer, 0.3});
    printRow("task manager scan reading every command line, " + processes, "ms", everyCmdline,
             {"ps -eo pid,args", ps}, {"C loop reading every cmdline", cLoop}, {Aim::Peer, 0.3});
}

// A fresh resident instance popped up once: from "show()" to its first frame on the screen
// (it ends there), and its peak memory then.
void firstPopUp(ChildProcesses &children, const HandsetTree &tree, Samples &ms, Samples &peakMiB)
{
    qputenv("HANDSET_EXIT_ON_FIRST_PAINT", "1");
    const pid_t pid = children.start(tree.file(QLatin1String(kestrelProgram)), {"-daemon"});
    qunsetenv("HANDSET_EXIT_ON_FIRST_PAINT");
    if (!waitForChannels({Channel::taskManager}, true))
        giveUp("the resident instance did not come up");
    rusage usage{};
    ms.add(timeMs([&] {
        Channel::sendShow();
        children.waitFor(pid, &usage);
    }));
    peakMiB.add(usage.ru_maxrss / 1024.0);
    waitForChannels({Channel::taskManager}, false);
}

void bareWindow(ChildProcesses &children, Samples &peakMiB)
{
    rusage usage{};
    children.waitFor(children.start(QStringLiteral(BARE_WINDOW)), &usage);
    peakMiB.add(usage.ru_maxrss / 1024.0);
}

// A resident "kestrel -daemon" whose traces this reads.
class Resident
{
public:
    explicit Resident(const HandsetTree &tree)
    {
        process.setStandardErrorFile(QProcess::nullDevice());
        const pid_t bench = ::getpid();
        process.setChildProcessModifier([bench] { endWithParent(bench); });
        process.start(tree.file(QLatin1String(kestrelProgram)), {QStringLiteral("-daemon")});
        if (!process.waitForStarted() || !waitForChannels({Channel::taskManager}, true))
            giveUp("the resident instance did not come up");
    }
    ~Resident()
    {
        process.terminate();
        process.waitForFinished();
        waitForChannels({Channel::taskManager}, false);
    }

    // Sends a released side key and waits for its echo: everything sent before is handled.
    void sync()
    {
        Channel::sendKey({HandsetKey::Side, Message::KeyReleased});
        ++keysSent;
        while (output.count("Key 4159, type 0\n") < keysSent) {
            if (!process.waitForReadyRead(10000))
                giveUp("the resident instance does not answer");
            output += process.readAllStandardOutput();
        }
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

void measureFirstPopUp(ChildProcesses &children, const HandsetTree &tree, const QString &platform)
{
    const OnPlatform on(platform);
    Samples popUp, popUpMiB, bareMiB;
    const std::vector<std::function<void()>> steps{
        [&] { firstPopUp(children, tree, popUp, popUpMiB); },
        [&] { bareWindow(children, bareMiB); },
    };
    interleave(1, steps); // warms the caches, not counted
    popUp = popUpMiB = bareMiB = {};
    interleave(7, steps);
    const std::string where = " (" + platform.toStdString() + ")";
    const Aim onX = platform == QLatin1String("xcb") ? Aim{Aim::Bound, 15} : Aim{};
    printRow("first pop-up of a fresh resident task manager, show() to first frame" + where, "ms",
             popUp, {}, {}, onX);
    Samples resident;
    resident.add(residentPeakMiB(tree));
    printRow("resident task manager peak memory after " + std::to_string(residentPopUps) +
                 " pop-ups" + where,
             "MiB", resident, {"bare window", bareMiB}, {}, {Aim::Peer, 1.3});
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

int main(int argc, char **argv)
{
    static const HandsetTree tree;
    // Measured with the settings a first start has: none written yet.
    QFile::remove(tree.file(QLatin1String(kestrelSettings)));
    ZApplication app(argc, argv, ZApplication::GuiClient);
    ChildProcesses children;
    QList<QByteArray> windows;
    for (const pid_t pid : startUsualPrograms(children, tree))
        windows << Channel::application(pid);
    if (!waitForChannels(windows, true))
        giveUp("the handset's programs did not come up");

    ZLanguage language;
    auto quiet = std::make_unique<QuietOutput>();
    ZSettings settings(language, tree.file(QLatin1String(kestrelProgram)));
    Catalogue catalogue;
    catalogue.buildIconList();
    catalogue.buildJavaNameList(settings.javaFolderInSD);
    quiet.reset();
    measureScan(settings, language, catalogue);
    for (const QString &platform : benchPlatforms())
        measureFirstPopUp(children, tree, platform);
    measureLaterPopUps(settings, language, catalogue);
    return 0;
}
