// The Java manager's costs: removing a suite from an index and registry of 10,000, 100,000
// and 1,000,000 lines beside awk and the floor of the same rewrite (the file read, the kept
// runs written, synced and renamed), and the start to a painted catalogue of 500
// suites on each page beside a bare window; each interleaved round by round.

#include "application/zapplication.h"
#include "corvidgui.h"
#include "dialogs/zpopup.h"
#include "figures.h"
#include "scratch/scratchroot.h"
#include "suiteremoval.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const char phoneIndex[] = "/mmc/movinand1/.system/java/JAMInfo/index";
const char installedDB[] = "/ezxlocal/download/appwrite/am/InstalledDB";
constexpr int recordLines = 23;
// The suite removed: the middle one of the registry, present in the index too.
QByteArray victim;
constexpr int rounds = 7;

// Pads to a fixed width, 777 becoming "00777", so that the filters can compare exactly five bytes
// at a known place.
QByteArray number(int n)
{
    return QByteArray::number(n).rightJustified(5, '0');
}

// An index and a registry of lines lines together, a tenth of them the index's; the registry's
// lines are short, so that a million of them stay under the 16 MiB that a rewrite reads.
void writeRegistries(const ScratchRoot &root, int lines)
{
    QByteArray index;
    for (int n = 0; n < lines / 10; ++n)
        index += number(n) + "||Game " + QByteArray::number(n) +
                 "||Vendor||1.0||/mmc/movinand1/.system/java/" + number(n) + "||Game\n";
    QByteArray registry;
    for (int n = 0; n < lines * 9 / 10 / recordLines; ++n) {
        for (int line = 1; line <= recordLines; ++line)
            registry += line == 10 ? "MIDletNo=" + number(n) + '\n' : "Key=value\n";
    }
    root.write(phoneIndex, index);
    root.write(installedDB, registry);
}

// Milliseconds of work on fresh files.
double onFreshFiles(const ScratchRoot &root, int lines, const std::function<void()> &work)
{
    writeRegistries(root, lines);
    return timeMs(work);
}

void awkFilter(const QString &file, const QString &program)
{
    QProcess::execute("sh",
                      {"-c", "awk -v n=\"$2\" \"$3\" \"$1\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"",
                       "sh", file, QString::fromLatin1(victim), program});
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

bool writeAll(int fd, const char *from, const char *to)
{
    while (from < to) {
        const ssize_t n = ::write(fd, from, size_t(to - from));
        if (n <= 0)
            return false;
        from += n;
    }
    return true;
}

// The floor: the file read in blocks of 1 MiB, the runs of records of lines lines that keep
// lets stay written to a companion with one write each, the companion synced and renamed over
// the file, and the folder synced.
void keptRunsFilter(const QByteArray &file, int lines, bool (*keep)(const char *record))
{
    const int in = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    const QByteArray companion = file + ".tmp";
    const int out = ::open(companion.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> block(1 << 20);
    size_t held = 0; // the start of a record cut by the end of the last block
    for (;;) {
        const ssize_t got = ::read(in, block.data() + held, block.size() - held);
        const char *const end = block.data() + held + std::max<ssize_t>(got, 0);
        const char *run = block.data();
        const char *record = run;
        while (const char *next = recordEnd(record, end, lines)) {
            if (!keep(record)) {
                writeAll(out, run, record);
                run = next;
            }
            record = next;
        }
        if (got <= 0) {
            writeAll(out, run, end);
            break;
        }
        writeAll(out, run, record);
        held = size_t(end - record);
        std::memmove(block.data(), record, held);
    }
    ::close(in);
    ::fsync(out);
    ::close(out);
    std::rename(companion.constData(), file.constData());
    const int folder = ::open(QFileInfo(QString::fromLocal8Bit(file)).path().toLocal8Bit(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
}

bool keepIndexLine(const char *line)
{
    return std::strncmp(line, victim.constData(), 5) != 0;
}

// A registry record of 23 lines whose tenth is "MIDletNo=NNNNN".
bool keepRegistryRecord(const char *record)
{
    const char *tenth = recordEnd(record, record + recordLines * 256, 9);
    return std::strncmp(tenth + 9, victim.constData(), 5) != 0;
}

void measureRemoval(int lines, std::string &note)
{
    const ScratchRoot root;
    const QString index = root.file(phoneIndex);
    const QString registry = root.file(installedDB);
    victim = number(lines * 9 / 10 / recordLines / 2);
    Samples ours, awk, floor;
    interleave(rounds, {
                           [&] {
                               ours.add(onFreshFiles(root, lines, [] {
                                   const SuiteRemoval::Cleared cleared =
                                       SuiteRemoval::clearReg(victim, SuiteRemoval::Phone, {});
                                   if (cleared.index != SuiteRemoval::Change::Done ||
                                       cleared.registry != SuiteRemoval::Change::Done)
                                       qFatal("clearReg removed nothing: no figure");
                               }));
                           },
                           [&] {
                               awk.add(onFreshFiles(root, lines, [&] {
                                   awkFilter(index, "substr($0,1,5)!=n");
                                   awkFilter(registry,
                                             "{r[(NR-1)%23]=$0} NR%23==0{if(substr(r[9],10,5)!=n)"
                                             "for(i=0;i<23;i++)print r[i]}");
                               }));
                           },
                           [&] {
                               floor.add(onFreshFiles(root, lines, [&] {
                                   keptRunsFilter(QFile::encodeName(index), 1, keepIndexLine);
                                   keptRunsFilter(QFile::encodeName(registry), recordLines,
                                                  keepRegistryRecord);
                               }));
                           },
                       });
    printRow("clearReg uninstall rewrite, index + registry " + std::to_string(lines) +
                 " lines (awk: no fsync, a process each)",
             "ms", ours, {"awk with mv", awk}, {"C read, write kept runs, fsync, rename", floor},
             {Aim::Floor, 1.3});
    char text[96];
    std::snprintf(text, sizeof text, " %d: %.3f (floor %.3f);", lines, ours.median() * 1000 / lines,
                  floor.median() * 1000 / lines);
    note += text;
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

void writeCatalogue(const ScratchRoot &root)
{
    const QByteArray picture = png48();
    const QByteArray card = "/mmc/mmca1/.system/java_310150123456789";
    QByteArray cardRegistry;
    for (int line = 1; line <= 11; ++line)
        cardRegistry += "x\n";
    root.write("/mmc/mmca1/.system/java/CardRegistry", cardRegistry + "CardId=310150123456789\n");
    QByteArray phone, sd;
    for (int n = 0; n < 500; ++n) {
        const QByteArray phoneFolder = "/mmc/movinand1/.system/java/" + number(n);
        const QByteArray cardFolder = card + '/' + number(1000 + n);
        phone += number(n) + "||Игра " + QByteArray::number(n) + "||V||1||" + phoneFolder + "||G\n";
        sd += number(1000 + n) + "||游戏 " + QByteArray::number(n) + "||V||1||" + cardFolder +
              "||G\n";
        root.write(phoneFolder + "/Files/MIDlet-1.png", picture);
        root.write(cardFolder + "/Files/MIDlet-1.png", picture);
    }
    root.write(phoneIndex, phone);
    root.write(card + "/JAMInfo/index", sd);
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
    const ScratchRoot root;
    writeCatalogue(root);
    // The welcome pop-up is closed as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *popup = qobject_cast<ZPopup *>(QApplication::activeModalWidget()))
            popup->accept();
    });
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
}
} // namespace

int main(int argc, char **argv)
{
    ZApplication app(argc, argv);
    std::string note = "clearReg per line, us:";
    for (const int lines : {10000, 100000, 1000000})
        measureRemoval(lines, note);
    printNote(note);
    measureStart();
    return 0;
}
