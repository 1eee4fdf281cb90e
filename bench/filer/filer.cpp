// The file manager's listing of a folder (one in eleven entries a folder) at 1,000, 10,000 and
// 100,000 entries, from showDir (coming from another folder) to the painted list, beside `ls`
// and the floor of the same output: the folder read with its entry types and sorted as the
// program sorts it. And its name search over trees of 10,000, 100,000 and 1,000,000 entries for
// a name part that about 1% of them hold, beside `find DIR -iname` and the floor: the same walk
// with the program's case folding and per-folder sort. Interleaved round by round; a note gives
// the cost per entry at each size.

#include "application/zapplication.h"
#include "figures.h"
#include "filer/folderreader.h"
#include "filer/gui.h"
#include "scratch/scratchroot.h"
#include "searchui.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int rounds = 7;
// "leaf file 12" and "leaf file 120" to "leaf file 129": 11 of each 999 entries.
const char searchedPart[] = "FILE 12";

void makeFiles(const std::string &folder, int files, int folders, const std::string &stem)
{
    QDir().mkpath(QString::fromStdString(folder));
    for (int i = 0; i < folders; ++i)
        ::mkdir((folder + '/' + stem + " dir " + std::to_string(i)).c_str(), 0755);
    for (int i = 0; i < files; ++i) {
        const std::string name = folder + '/' + stem + " file " + std::to_string(i) + ".txt";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

struct Entry {
    std::string name;
    bool isFolder;
};

// The folder's entries by their types as the folder read gives them, "." and ".." left out,
// into a vector of Entry or of the program's FolderEntry.
template <typename Entries> Entries readEntries(const std::string &folder)
{
    using Name = decltype(Entries::value_type::name);
    Entries entries;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return entries;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        entries.push_back({Name(name), entry->d_type == DT_DIR});
    }
    ::closedir(dir);
    return entries;
}

// The listing floor: the folder read with its entry types, folders first, then by bytes.
size_t listSorted(const std::string &folder)
{
    std::vector<Entry> entries = readEntries<std::vector<Entry>>(folder);
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.isFolder != b.isFolder ? a.isFolder : a.name < b.name;
    });
    return entries.size();
}

// The search floor: each folder read by its entry types and sorted by the program's own fold
// and sort, each name held against the folded part, folders walked depth first.
int walkSorted(const std::string &folder, const QByteArray &foldedPart)
{
    int matches = 0;
    for (const FoldedEntry &each : sortedIgnoringCase(readEntries<QVector<FolderEntry>>(folder))) {
        if (each.entry.isFolder)
            matches += walkSorted(folder + '/' + each.entry.name.toStdString(), foldedPart);
        matches += each.folded.contains(foldedPart);
    }
    return matches;
}

std::string thousands(int n)
{
    return n >= 1000000 ? std::to_string(n / 1000000) + ",000,000"
           : n >= 1000  ? std::to_string(n / 1000) + ",000"
                        : std::to_string(n);
}

// Appends " 1,000: 0.52 (floor 0.31);" to note: the medians per entry in microseconds.
void addPerEntry(std::string &note, int n, const Samples &ours, const Samples &floor)
{
    char text[96];
    std::snprintf(text, sizeof text, " %s: %.3f (floor %.3f);", thousands(n).c_str(),
                  ours.median() * 1000 / n, floor.median() * 1000 / n);
    note += text;
}

void measureListings(const QString &root, GUI &window)
{
    std::string note = "file manager listing per entry, us:";
    for (const int entries : {1000, 10000, 100000}) {
        const QByteArray handsetFolder = "/mmc/mmca1/list" + QByteArray::number(entries);
        const std::string folder = root.toStdString() + handsetFolder.toStdString();
        makeFiles(folder, entries - entries / 11, entries / 11, "entry");
        Samples listing, ls, floor;
        size_t listed = 0;
        interleave(rounds, {
                               [&] {
                                   window.showDir("/mmc/mmca1", GUI::BROWSE);
                                   window.repaint();
                                   listing.add(timeMs([&] {
                                       window.showDir(handsetFolder, GUI::BROWSE);
                                       window.repaint();
                                   }));
                               },
                               [&] { ls.add(timeMs([&] {
                                         runPeer({"ls", folder});
                                     })); },
                               [&] { floor.add(timeMs([&] { listed = listSorted(folder); })); },
                           });
        printRow("file manager listing " + thousands(int(listed)) +
                     " entries, to painted list (ls: locale collation, prints names)",
                 "ms", listing, {"ls", ls}, {"C readdir + d_type + sort", floor},
                 {Aim::Floor, 1.3});
        addPerEntry(note, int(listed), listing, floor);
    }
    printNote(note);
}

// A tree of entries entries: 100 branches of 990 files and 9 folders at 100,000.
std::string makeTree(const QString &root, int entries)
{
    const std::string tree = root.toStdString() + "/mmc/mmca1/tree" + std::to_string(entries);
    for (int i = 0; i < entries / 1000; ++i)
        makeFiles(tree + "/branch " + std::to_string(i), 990, 9, "leaf");
    return tree;
}

void measureSearches(const QString &root)
{
    const QByteArray foldedPart = foldedKey(QString::fromLatin1(searchedPart));
    std::string note = "file manager search per entry, us:";
    for (const int entries : {10000, 100000, 1000000}) {
        const std::string tree = makeTree(root, entries);
        const QByteArray handsetTree = "/mmc/mmca1/tree" + QByteArray::number(entries);
        Samples walk, find, floor;
        int matches = 0;
        {
            const QuietOutput quiet; // the walk traces every folder
            interleave(
                rounds,
                {
                    [&] {
                        walk.add(timeMs([&] {
                            delete new searchUI(handsetTree, QLatin1String(searchedPart));
                        }));
                    },
                    [&] {
                        find.add(timeMs([&] {
                            runPeer(
                                {"find", tree, "-iname", std::string("*") + searchedPart + "*"});
                        }));
                    },
                    [&] { floor.add(timeMs([&] { matches = walkSorted(tree, foldedPart); })); },
                });
        }
        // find neither sorts a folder nor folds case beyond ASCII, and prints each match.
        const Aim aim = entries == 1000000 ? Aim{Aim::Peer, 0.8} : Aim{Aim::Floor, 1.3};
        printRow("file manager search, " + thousands(entries) + " entries, " +
                     std::to_string(matches) + " found (find: no sort, prints)",
                 "ms", walk, {"find -iname", find}, {"C walk + fold + sort", floor}, aim);
        if (entries == 1000000)
            printRow("file manager search, " + thousands(entries) + " entries, beside its floor",
                     "ms", walk, {"find -iname", find}, {"C walk + fold + sort", floor},
                     {Aim::Floor, 1.3});
        addPerEntry(note, entries, walk, floor);
    }
    printNote(note);
}
} // namespace

int main(int argc, char **argv)
{
    const ScratchRoot root;
    ZApplication app(argc, argv, ZApplication::GuiClient);
    {
        GUI window;
        window.show();
        measureListings(root.root(), window);
    }
    measureSearches(root.root());
    return 0;
}
