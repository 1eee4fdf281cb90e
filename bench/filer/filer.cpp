// The file manager's listing of a folder of 10,000 files and 1,000 folders, from showDir
// (coming from another folder) to the painted list, beside `ls` and `ls -la` and a C loop that
// reads every entry's type and size; and its search walk over 100,000 entries for a name part
// that about 1% of them hold, beside `find DIR -iname` and a C walk. Interleaved round by round.

#include "application/zapplication.h"
#include "figures.h"
#include "filer/gui.h"
#include "searchui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace
{
constexpr int rounds = 7;
// "leaf file 12" and "leaf file 120" to "leaf file 129": 11 of each 999 entries.
const char searchedPart[] = "FILE 12";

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

// The listing floor: every entry's name read, and its type and size from lstat.
void listEntries(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    struct stat info {
    };
    while (const dirent *entry = ::readdir(dir))
        ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW);
    ::closedir(dir);
}

// The search floor: a walk by the folders' entry types, each name held against the part.
int walkMatching(const std::string &folder, const char *part)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int matches = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (entry->d_type == DT_DIR)
            matches += walkMatching(folder + '/' + name, part);
        matches += ::strcasestr(entry->d_name, part) != nullptr;
    }
    ::closedir(dir);
    return matches;
}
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
    Samples listing, ls, lsLong, floor;
    interleave(rounds,
               {
                   [&] {
                       window.showDir("/mmc/mmca1", GUI::BROWSE);
                       window.repaint();
                       listing.add(timeMs([&] {
                           window.showDir("/mmc/mmca1/big", GUI::BROWSE);
                           window.repaint();
                       }));
                   },
                   [&] { ls.add(timeMs([&] {
                             runPeer({"ls", big.toStdString()});
                         })); },
                   [&] { lsLong.add(timeMs([&] {
                             runPeer({"ls", "-la", big.toStdString()});
                         })); },
                   [&] { floor.add(timeMs([&] { listEntries(big.toStdString()); })); },
               });
    printRow("file manager listing 10,000 files + 1,000 folders, to painted list", "ms", listing,
             {"ls", ls}, {"C readdir + lstat", floor}, {Aim::Peer, 1.0});
    printRow("file manager listing of the same folder, beside ls -la", "ms", listing,
             {"ls -la", lsLong}, {"C readdir + lstat", floor}, {Aim::Peer, 1.0});

    const QString tree = root.path() + "/mmc/mmca1/tree";
    for (int i = 0; i < 100; ++i)
        makeFiles(QStringLiteral("%1/branch %2").arg(tree).arg(i), 990, 9, QStringLiteral("leaf"));
    Samples walk, find, cWalk;
    int matches = 0;
    {
        const QuietOutput quiet; // the walk traces every folder
        interleave(rounds,
                   {
                       [&] {
                           walk.add(timeMs([] {
                               delete new searchUI("/mmc/mmca1/tree", QLatin1String(searchedPart));
                           }));
                       },
                       [&] {
                           find.add(timeMs([&] {
                               runPeer({"find", tree.toStdString(), "-iname",
                                        std::string("*") + searchedPart + "*"});
                           }));
                       },
                       [&] {
                           cWalk.add(timeMs(
                               [&] { matches = walkMatching(tree.toStdString(), searchedPart); }));
                       },
                   });
    }
    printRow("file manager search, 100,000 entries, " + std::to_string(matches) + " found", "ms",
             walk, {"find -iname", find}, {"C walk + strcasestr", cWalk}, {Aim::Peer, 1.0});
    return 0;
}
