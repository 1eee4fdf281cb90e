// The Java manager's costs: removing a suite from a large index and registry beside awk and
// buffered C streams doing the same filtering, and the start to a painted catalogue of 500
// suites on each page beside a bare window; each interleaved round by round.

#include "application/zapplication.h"
#include "corvidgui.h"
#include "dialogs/zpopup.h"
#include "figures.h"
#include "suiteremoval.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Builds throwaway file trees in temporary folders and times work on them. Each of the two
// measurements points EZX_ROOT at its own tree before any suite code runs and clears it at the
// end, so the handset paths here are always prefixed with that root. The removal half writes the
// index and registry anew before every timed run and gives three filters the same job. The start
// half writes one catalogue and reuses it, building and deleting a window each round.
const char phoneIndex[] = "/mmc/movinand1/.system/java/JAMInfo/index";
const char installedDB[] = "/ezxlocal/download/appwrite/am/InstalledDB";
constexpr int indexLines = 50000;
constexpr int registryRecords = 20000; // 460,000 lines
// Five digits, as number() writes them, so it matches entry 777 and no other in both the index and
// the registry.
const char victim[] = "00777";

// Pads to a fixed width, 777 becoming "00777", so that the filters can compare exactly five bytes
// at a known place.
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
        // Only the tenth of the 23 lines tells records apart; both registry filters count on that
        // position.
        for (int line = 1; line <= 23; ++line)
            registry += line == 10 ? "MIDletNo=" + number(n) + '\n' : "Key = value of a line\n";
    }
    writeFile(root + phoneIndex, index);
    writeFile(root + installedDB, registry);
}

constexpr int rounds = 5;

// Milliseconds of work on fresh files.
double onFreshFiles(const QString &root, const std::function<void()> &work)
{
    // The files are rewritten outside the timing because each run removes the victim; a second run
    // on the same files would find nothing to remove.
    writeRegistries(root);
    return timeMs(work);
}

void awkFilter(const QString &file, const QString &program)
{
    // The word after the script becomes $0, so file, victim and program arrive as $1, $2 and $3
    // and need no quoting inside the script. The mv runs only if awk succeeded.
    QProcess::execute("sh",
                      {"-c", "awk -v n=\"$2\" \"$3\" \"$1\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"",
                       "sh", file, victim, program});
}

// The end of the next record of lines lines in [from, end), or null when it is not whole there.
const char *recordEnd(const char *from, const char *end, int lines)
{
    // With lines at 0 this returns from unchanged; a last line without its newline counts as not
    // whole.
    for (; lines > 0; --lines) {
        const void *lineEnd = std::memchr(from, '\n', size_t(end - from));
        if (!lineEnd)
            return nullptr;
        from = static_cast<const char *>(lineEnd) + 1;
    }
    return from;
}

// The floor: buffered C streams read and written in blocks of 1 MiB, no copy per line, each
// record of lines lines that keep refuses left out; the companion synced and renamed.
void streamFilter(const QByteArray &file, int lines, bool (*keep)(const char *record))
{
    const QByteArray companion = file + ".tmp";
    FILE *in = std::fopen(file.constData(), "r");
    FILE *out = std::fopen(companion.constData(), "w");
    std::vector<char> block(1 << 20);
    std::setvbuf(out, nullptr, _IOFBF, block.size());
    size_t held = 0; // the start of a record cut by the end of the last block
    for (;;) {
        // Reads in behind the held bytes, so a cut record continues where it stopped. A record
        // must be shorter than the block: a full block would leave no room, and the resulting
        // count of 0 would end the loop.
        const size_t got = std::fread(block.data() + held, 1, block.size() - held, in);
        const char *const end = block.data() + held + got;
        const char *record = block.data();
        while (const char *next = recordEnd(record, end, lines)) {
            if (keep(record))
                std::fwrite(record, 1, size_t(next - record), out);
            record = next;
        }
        held = size_t(end - record);
        if (got == 0) {
            // At the end of the input, what is left is a tail without its full count of lines; it
            // is copied without asking keep.
            std::fwrite(record, 1, held, out);
            break;
        }
        // Moves the cut record to the front for the next read; memmove, because source and target
        // may overlap.
        std::memmove(block.data(), record, held);
    }
    // Hands the stream's own buffer to the system first, since fsync only covers what has already
    // left the process.
    std::fflush(out);
    fsync(fileno(out));
    std::fclose(out);
    std::fclose(in);
    std::rename(companion.constData(), file.constData());
}

bool keepIndexLine(const char *line)
{
    return std::strncmp(line, victim, 5) != 0;
}

// A registry record of 23 lines whose tenth is "MIDletNo=NNNNN".
bool keepRegistryRecord(const char *record)
{
    // Skips nine lines to the start of the tenth. The bound of 256 bytes a line is generous: the
    // lines written here have 22 bytes, so the ninth newline lies 198 bytes in. The 9 added below
    // steps over "MIDletNo=".
    const char *tenth = recordEnd(record, record + 23 * 256, 9);
    return std::strncmp(tenth + 9, victim, 5) != 0;
}

void measureRemoval()
{
    QTemporaryDir root;
    qputenv("EZX_ROOT", QFile::encodeName(root.path()));
    const QString index = root.path() + phoneIndex;
    const QString registry = root.path() + installedDB;
    Samples ours, awk, stream;
    interleave(rounds,
               {
                   [&] {
                       ours.add(onFreshFiles(root.path(), [] {
                           SuiteRemoval::clearReg(victim, SuiteRemoval::Phone, {});
                       }));
                   },
                   [&] {
                       awk.add(onFreshFiles(root.path(), [&] {
                           awkFilter(index, "substr($0,1,5)!=n");
                           awkFilter(registry, "{r[(NR-1)%23]=$0} NR%23==0{if(substr(r[9],10,5)!=n)"
                                               "for(i=0;i<23;i++)print r[i]}");
                       }));
                   },
                   [&] {
                       stream.add(onFreshFiles(root.path(), [&] {
                           streamFilter(QFile::encodeName(index), 1, keepIndexLine);
                           streamFilter(QFile::encodeName(registry), 23, keepRegistryRecord);
                       }));
                   },
               });
    printRow("clearReg uninstall rewrite, index " + std::to_string(indexLines) +
                 " lines + registry " + std::to_string(registryRecords * 23) + " lines",
             "ms", ours, {"awk with mv", awk}, {"buffered C stream with fsync", stream},
             {Aim::Floor, 1.3});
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
    // Eleven filler lines put CardId on the twelfth line; its value equals the ending of the
    // card's folder name.
    for (int line = 1; line <= 11; ++line)
        cardRegistry += "x\n";
    writeFile(root + "/mmc/mmca1/.system/java/CardRegistry",
              cardRegistry + "CardId=310150123456789\n");
    QByteArray phone, sd;
    // Phone suites get 00000 to 00499 and card suites 01000 to 01499, so no number occurs in both
    // indexes. The names are Cyrillic and Chinese, and each suite has its own picture file to
    // load.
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
    // Declared outside the timed part so that deleting the window is not counted.
    QWidget *window = nullptr;
    const double ms = timeMs([&] {
        window = make();
        window->show();
        // Renders the whole widget at once, so the painting is inside the timing without running
        // an event loop here.
        window->grab();
    });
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
    // Fires only while an event loop runs, such as that of a modal pop-up; the cast gives null for
    // any other modal widget or none, and the tick then does nothing.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *popup = qobject_cast<ZPopup *>(QApplication::activeModalWidget()))
            popup->accept();
    });
    // Repeats rather than firing once, since every round makes a new window.
    closer.start(0);
    Samples bare, corvid;
    interleave(rounds, {
                           [&] { bare.add(paintedMs([] { return new QLabel("A bare window"); })); },
                           [&] {
                               corvid.add(paintedMs(
                                   [] { return new CorvidGUI(nullptr, "/nowhere/corvid"); }));
                           },
                       });
    printRow("Java manager window to painted catalogue of 500 + 500 suites, in process", "ms",
             corvid, {"bare label window", bare}, {}, {});
    qunsetenv("EZX_ROOT");
}
} // namespace

int main(int argc, char **argv)
{
    // Must exist before the first widget, and outlives both measurements.
    ZApplication app(argc, argv);
    measureRemoval();
    measureStart();
    return 0;
}
