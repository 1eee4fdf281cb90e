// The file manager's listing of a folder of 10,000 files and 1,000 folders, from showDir to the
// painted list, beside `ls` on the same folder; and its search walk over 100,000 entries beside
// `find DIR -iname '*x*'`. Each figure is the median of several runs; ratios are printed.

#include "gui.h"
#include "searchui.h"
#include "zapplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int Runs = 7;

double medianMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void makeFiles(const QString &folder, int files, int folders, const QString &stem)
{
    QDir().mkpath(folder);
    for (int i = 0; i < folders; ++i)
        QDir().mkdir(QStringLiteral("%1/%2 dir %3").arg(folder, stem).arg(i));
    for (int i = 0; i < files; ++i) {
        QFile f(QStringLiteral("%1/%2 file %3.txt").arg(folder, stem).arg(i));
        f.open(QIODevice::WriteOnly);
    }
}

double peerMs(const QString &program, const QStringList &arguments)
{
    return medianMs([&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(program, arguments);
        p.waitForFinished(-1);
    });
}

// The walk's traces go to standard error; they are kept out of the figures' way.
class QuietStderr
{
public:
    QuietStderr() : saved(::dup(2))
    {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietStderr()
    {
        ::dup2(saved, 2);
        ::close(saved);
    }

private:
    int saved;
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    qputenv("EZX_ROOT", QFile::encodeName(root.path()));
    ZApplication app(argc, argv, ZApplication::GuiClient);

    const QString big = root.path() + "/mmc/mmca1/big";
    makeFiles(big, 10000, 1000, QStringLiteral("entry"));
    GUI window;
    window.show();
    const double listing = medianMs([&] {
        window.showDir("/mmc/mmca1/big", GUI::BROWSE);
        window.repaint();
    });
    const double ls = peerMs(QStringLiteral("ls"), {big});
    std::printf("listing 10,000 files and 1,000 folders: %.1f ms; ls %.1f ms; ratio %.2f\n",
                listing, ls, listing / ls);

    const QString tree = root.path() + "/mmc/mmca1/tree";
    for (int i = 0; i < 100; ++i)
        makeFiles(QStringLiteral("%1/branch %2").arg(tree).arg(i), 990, 9, QStringLiteral("leaf"));
    double walk = 0;
    {
        const QuietStderr quiet;
        walk = medianMs([] { delete new searchUI("/mmc/mmca1/tree", QStringLiteral("x")); });
    }
    const double find = peerMs(QStringLiteral("find"), {tree, "-iname", "*x*"});
    std::printf("search walk over 100,000 entries: %.1f ms; find %.1f ms; ratio %.2f\n", walk, find,
                walk / find);
    return 0;
}
