// The task manager's costs in a simulated handset session (idle screen, a MIDlet, the media
// player and a program without a window running):
// - the scan (scanProcesses, Nativ, LoadIMG) with 1,000 extra processes, beside `ps -eo
//   pid,args` and a bare C loop reading every command line, in the same run;
// - the pop-up of a resident instance, from "show()" sent on its channel to the painted window,
//   with the machine's usual processes: the first one of a fresh "kestrel -daemon", and later
//   ones of the same objects in this process;
// - the resident instance's peak memory beside the bare Qt window of bench/toolkit.
// Every figure is a median; only the bench's own children are started and ended.

#include "catalogue.h"
#include "channels.h"
#include "entry.h"
#include "handsetsession.h"
#include "processscan.h"
#include "screenwindows.h"
#include "zapplication.h"
#include "zlanguage.h"
#include "zlistbox.h"
#include "zsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int extraProcesses = 1000;
constexpr int runs = 15;
constexpr int residentPopUps = 10;
const char kestrelProgram[] = "/usr/SYSqtapp/kestrel/kestrel";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double medianMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// The task manager's traces and debug lines are kept out of the figures' way while it lives.
class QuietOutput
{
public:
    QuietOutput() : savedOut(::dup(1)), savedErr(::dup(2))
    {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietOutput()
    {
        std::fflush(stdout);
        ::dup2(savedOut, 1);
        ::dup2(savedErr, 2);
        ::close(savedOut);
        ::close(savedErr);
    }

private:
    int savedOut;
    int savedErr;
};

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

void measureScan(ZSettings &settings, const ZLanguage &language)
{
    ChildProcesses sleepers;
    for (int i = 0; i < extraProcesses; ++i)
        sleepers.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    const int processes = processCount();
    ZListBox list(QStringLiteral("%16I%294M%20M"), nullptr, 0, 40);
    const auto scan = [&] {
        scanProcesses(list, settings, language);
        if (settings.showNativIcon)
            Nativ(list, settings);
        LoadIMG(list, settings);
    };
    double ours = 0, everyCmdline = 0;
    int rows = 0;
    {
        const QuietOutput quiet;
        ours = medianMs(scan);
        rows = list.count();
        settings.showAppNoWindow = true;
        everyCmdline = medianMs(scan);
        settings.showAppNoWindow = false;
    }
    ChildProcesses peers;
    const double ps = medianMs([&] {
        peers.waitFor(peers.start(QStringLiteral("/bin/ps"), {"-eo", "pid,args"}));
    });
    const double cLoop = medianMs(readEveryCmdline);
    std::printf("scan of %d processes (scanProcesses, Nativ, LoadIMG; %d rows): %.2f ms\n",
                processes, rows, ours);
    std::printf("  the same, every command line read (showAppNoWindow on): %.2f ms\n",
                everyCmdline);
    std::printf("  ps -eo pid,args %.1f ms; a C loop reading every cmdline %.2f ms\n", ps, cLoop);
    std::printf("  scan / ps %.3f (aim 0.3 or less); every-cmdline scan / ps %.3f; "
                "every-cmdline scan / C loop %.2f\n",
                ours / ps, everyCmdline / ps, everyCmdline / cLoop);
}

// A fresh resident instance popped up once: from "show()" to the end of its first frame (it
// ends there), and its peak memory then.
struct FirstFrame {
    double ms;
    double peakMiB;
};

FirstFrame firstPopUp(ChildProcesses &children, const HandsetTree &tree)
{
    qputenv("HANDSET_EXIT_ON_FIRST_PAINT", "1");
    const pid_t pid = children.start(tree.file(QLatin1String(kestrelProgram)), {"-daemon"});
    qunsetenv("HANDSET_EXIT_ON_FIRST_PAINT");
    if (!waitForChannels({Channel::taskManager}, true))
        giveUp("the resident instance did not come up");
    QElapsedTimer timer;
    timer.start();
    Channel::sendShow();
    rusage usage{};
    children.waitFor(pid, &usage);
    const double ms = timer.nsecsElapsed() / 1e6;
    waitForChannels({Channel::taskManager}, false);
    return {ms, usage.ru_maxrss / 1024.0};
}

FirstFrame bareWindow(ChildProcesses &children, const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    rusage usage{};
    children.waitFor(children.start(QStringLiteral(BARE_WINDOW), arguments), &usage);
    return {timer.nsecsElapsed() / 1e6, usage.ru_maxrss / 1024.0};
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
        Channel::sendKey({ZSettings::hardKeyCode, Message::KeyReleased});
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

void measureResident(ChildProcesses &children, const HandsetTree &tree)
{
    std::vector<double> popUp, popUpMiB, bareMs, bareMiB, textMiB;
    bareWindow(children, {}); // warm the caches for both
    firstPopUp(children, tree);
    for (int i = 0; i < 7; ++i) {
        const FirstFrame first = firstPopUp(children, tree);
        popUp.push_back(first.ms);
        popUpMiB.push_back(first.peakMiB);
        const FirstFrame bare = bareWindow(children, {});
        bareMs.push_back(bare.ms);
        bareMiB.push_back(bare.peakMiB);
        textMiB.push_back(bareWindow(children, {QStringLiteral("text")}).peakMiB);
    }
    const double resident = residentPeakMiB(tree);
    const double bare = median(bareMiB);
    std::printf("first pop-up of a fresh resident instance (%d processes), show() to its first "
                "frame: %.1f ms (aim 20 ms; a bare Qt window starts in %.1f ms)\n",
                processCount(), median(popUp), median(bareMs));
    std::printf("peak memory: resident after %d pop-ups %.1f MiB, at its first frame %.1f MiB; "
                "bare Qt window %.1f MiB, with text %.1f MiB\n",
                residentPopUps, resident, median(popUpMiB), bare, median(textMiB));
    std::printf("  resident / bare window %.2f (aim 1.3 or less); resident / window with text "
                "%.2f\n",
                resident / bare, resident / median(textMiB));
}

// Later pop-ups: the resident's objects in this process, the window built afresh each time.
void measureLaterPopUps(ZSettings &settings, ZLanguage &language)
{
    WindowKeeper keeper(settings, language);
    ScreenWindows screen(qApp, nullptr);
    std::vector<double> times;
    {
        const QuietOutput quiet;
        QCopChannel *own = QCopChannel::claim(Channel::taskManager);
        if (!own)
            qFatal("another task manager holds its channel");
        keeper.listenChannels(own);
        waitForChannels({Channel::taskManager}, true);
        for (int i = 0; i < runs; ++i) {
            QEventLoop loop;
            QElapsedTimer timer;
            QObject::connect(
                &screen, &ScreenWindows::painted, &loop,
                [&] {
                    // The frame is finished once the paint events of this turn are done.
                    QTimer::singleShot(0, &loop, [&] {
                        times.push_back(timer.nsecsElapsed() / 1e6);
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
    std::printf("later pop-ups, show() to the painted window (%d processes): median %.1f ms "
                "of %zu (aim 20 ms)\n",
                processCount(), median(times), times.size());
}
} // namespace

int main(int argc, char **argv)
{
    static const HandsetTree tree;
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
    buildIconList(settings);
    buildJavaNameList(settings);
    quiet.reset();
    measureScan(settings, language);
    measureResident(children, tree);
    measureLaterPopUps(settings, language);
    return 0;
}
