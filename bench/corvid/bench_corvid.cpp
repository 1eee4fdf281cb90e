// The Java manager's costs: removing a suite from a large index and registry beside awk and a
// plain C loop doing the same filtering, and the start to a painted catalogue of 500 suites on
// each page beside a bare window.

#include "corvidgui.h"
#include "suiteremoval.h"
#include "zapplication.h"
#include "zpopup.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace
{
const char phoneIndex[] = "/mmc/movinand1/.system/java/JAMInfo/index";
const char installedDB[] = "/ezxlocal/download/appwrite/am/InstalledDB";
constexpr int indexLines = 50000;
constexpr int registryRecords = 20000; // 460,000 lines
const char victim[] = "00777";

QByteArray number(int n)
{
    return QByteArray::number(n).rightJustified(5, '0');
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void writeRegistries(const QString &root)
{
    QByteArray index;
    for (int n = 0; n < indexLines; ++n)
        index += number(n) + "||Game " + QByteArray::number(n) +
                 "||Vendor||1.0||/mmc/movinand1/.system/java/" + number(n) + "||Game\n";
    QByteArray registry;
    for (int n = 0; n < registryRecords; ++n) {
        for (int line = 1; line <= 23; ++line)
            registry += line == 10 ? "MIDletNo=" + number(n) + '\n' : "Key = value of a line\n";
    }
    writeFile(root + phoneIndex, index);
    writeFile(root + installedDB, registry);
}

// The median of five runs of work, in milliseconds, each on fresh files.
double medianMs(const QString &root, const std::function<void()> &work)
{
    QList<double> times;
    for (int run = 0; run < 5; ++run) {
        writeRegistries(root);
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(2);
}

void awkFilter(const QString &file, const QString &program)
{
    QProcess::execute("sh",
                      {"-c", "awk -v n=\"$2\" \"$3\" \"$1\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"",
                       "sh", file, victim, program});
}

// The plain C loop: lines streamed through a buffer to the companion, flushed, renamed.
void cFilterIndex(const QByteArray &file)
{
    FILE *in = fopen(file.constData(), "r");
    FILE *out = fopen((file + ".tmp").constData(), "w");
    char line[4096];
    while (fgets(line, sizeof line, in)) {
        if (strncmp(line, victim, 5) != 0)
            fputs(line, out);
    }
    fflush(out);
    fsync(fileno(out));
    fclose(out);
    fclose(in);
    rename((file + ".tmp").constData(), file.constData());
}

void cFilterRegistry(const QByteArray &file)
{
    FILE *in = fopen(file.constData(), "r");
    FILE *out = fopen((file + ".tmp").constData(), "w");
    char record[23][256];
    for (;;) {
        int got = 0;
        while (got < 23 && fgets(record[got], sizeof record[got], in))
            ++got;
        if (got < 23 || strncmp(record[9] + 9, victim, 5) != 0) {
            for (int i = 0; i < got; ++i)
                fputs(record[i], out);
        }
        if (got < 23)
            break;
    }
    fflush(out);
    fsync(fileno(out));
    fclose(out);
    fclose(in);
    rename((file + ".tmp").constData(), file.constData());
}

void measureRemoval()
{
    QTemporaryDir root;
    qputenv("EZX_ROOT", QFile::encodeName(root.path()));
    const QString index = root.path() + phoneIndex;
    const QString registry = root.path() + installedDB;
    const double ours =
        medianMs(root.path(), [] { SuiteRemoval::clearReg(victim, SuiteRemoval::Phone, {}); });
    const double awk = medianMs(root.path(), [&] {
        awkFilter(index, "substr($0,1,5)!=n");
        awkFilter(
            registry,
            "{r[(NR-1)%23]=$0} NR%23==0{if(substr(r[9],10,5)!=n)for(i=0;i<23;i++)print r[i]}");
    });
    const double c = medianMs(root.path(), [&] {
        cFilterIndex(QFile::encodeName(index));
        cFilterRegistry(QFile::encodeName(registry));
    });
    printf("clearReg, %d index lines and %d registry lines: %.1f ms; awk with mv %.1f ms; "
           "C loop with fsync %.1f ms\n",
           indexLines, registryRecords * 23, ours, awk, c);
    printf("  clearReg / C loop: %.2f; clearReg / awk: %.2f\n", ours / c, ours / awk);
    qunsetenv("EZX_ROOT");
}

QByteArray png48()
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeCatalogue(const QString &root)
{
    const QByteArray picture = png48();
    const QByteArray card = "/mmc/mmca1/.system/java_310150123456789";
    QByteArray cardRegistry;
    for (int line = 1; line <= 11; ++line)
        cardRegistry += "x\n";
    writeFile(root + "/mmc/mmca1/.system/java/CardRegistry",
              cardRegistry + "CardId=310150123456789\n");
    QByteArray phone, sd;
    for (int n = 0; n < 500; ++n) {
        const QByteArray phoneFolder = "/mmc/movinand1/.system/java/" + number(n);
        const QByteArray cardFolder = card + '/' + number(1000 + n);
        phone += number(n) + "||Игра " + QByteArray::number(n) + "||V||1||" + phoneFolder + "||G\n";
        sd += number(1000 + n) + "||游戏 " + QByteArray::number(n) + "||V||1||" + cardFolder +
              "||G\n";
        writeFile(root + phoneFolder + "/Files/MIDlet-1.png", picture);
        writeFile(root + cardFolder + "/Files/MIDlet-1.png", picture);
    }
    writeFile(root + phoneIndex, phone);
    writeFile(root + card + "/JAMInfo/index", sd);
}

// Milliseconds from making a window to its first full painting.
double paintedMs(const std::function<QWidget *()> &make)
{
    QElapsedTimer timer;
    timer.start();
    QWidget *window = make();
    window->show();
    window->grab();
    const double ms = timer.nsecsElapsed() / 1e6;
    delete window;
    return ms;
}

void measureStart()
{
    QTemporaryDir root;
    qputenv("EZX_ROOT", QFile::encodeName(root.path()));
    writeCatalogue(root.path());
    // The welcome pop-up is closed as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *popup = qobject_cast<ZPopup *>(QApplication::activeModalWidget()))
            popup->accept();
    });
    closer.start(0);
    const double bare = paintedMs([] { return new QLabel("A bare window"); });
    const double corvid = paintedMs([] { return new CorvidGUI(nullptr, "/nowhere/corvid"); });
    printf("start to a painted catalogue of 500 + 500 suites: %.1f ms; a bare window %.1f ms; "
           "ratio %.1f\n",
           corvid, bare, corvid / bare);
    qunsetenv("EZX_ROOT");
}
} // namespace

int main(int argc, char **argv)
{
    ZApplication app(argc, argv);
    measureRemoval();
    measureStart();
    return 0;
}
