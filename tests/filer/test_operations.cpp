/*
 * Drives a real file manager window by key presses over a folder tree made for the test, then
 * checks what became of the tree's bytes, which shell commands were traced, which pop-ups showed
 * and what the launcher was asked to open. A test builds its tree and watchers first, opens the
 * window on a named row with openOn, sends keys with press, and compares snapshots taken before
 * and after. The window is the state shared between tests and helpers: openOn sets it, screen()
 * reads it and cleanup deletes it. The watchers must exist before the keys are sent, since they
 * record what happens while they live.
 */
#include "filerscreen.h"
#include "fixturetree.h"
#include "fulldisk.h"
#include "handsettest.h"

#include "application/zapplication.h"
#include "filer/progressview.h"
#include "widgets/zlabel.h"

#include <QTimer>

#include <QDirIterator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A path as the handset names it. System calls need it passed through hostOf first; the window's
// header and the traced commands show it as it stands.
const QByteArray Card = "/mmc/mmca1";

// Joins the tree's root and a handset path, which must begin with "/" because no separator is
// added. The path stays in bytes, so a name that is not valid UTF-8 reaches the system calls
// unchanged.
QByteArray hostOf(const FixtureTree &tree, const QByteArray &handsetPath)
{
    return QFile::encodeName(tree.root()) + handsetPath;
}

// Writes through open and write rather than QFile, because a name such as "bad\xff\xfe" would not
// survive the way through a QString. An existing file is emptied first, and a short write counts
// as failure.
bool makeFile(const FixtureTree &tree, const QByteArray &handsetPath, const QByteArray &bytes)
{
    const int fd =
        ::open(hostOf(tree, handsetPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close comes first in the condition, so the descriptor is released even when the write fell
    // short.
    return ::close(fd) == 0 && written;
}

// Reads at most the first 4096 bytes, so two longer files that differ further on look alike here;
// a test of a big file has to compare it whole by other means. A file that cannot be opened, a
// dangling link included, gives "<missing>". A link to a folder opens but cannot be read, which
// gives an empty result.
QByteArray readFile(const FixtureTree &tree, const QByteArray &handsetPath)
{
    const int fd = ::open(hostOf(tree, handsetPath).constData(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // The length is given outright, so zero bytes inside a file are kept. A failed read returns
    // -1, which becomes 0.
    return QByteArray(buffer, int(qMax<ssize_t>(n, 0)));
}

// Every entry of the tree below a handset folder as "path=contents" (folders end in "/"), by
// bytes, so that a test sees any file touched, made or lost.
QList<QByteArray> snapshot(const FixtureTree &tree, const QByteArray &folder = "/")
{
    QList<QByteArray> entries;
    DIR *dir = ::opendir(hostOf(tree, folder).constData());
    if (!dir)
        return entries;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        // The top folder "/" counts as empty here, so that "tmp" in it becomes "/tmp" and not
        // "//tmp".
        const QByteArray path = (folder == "/" ? QByteArray() : folder) + '/' + name;
        // lstat looks at the link and not at what it leads to, so a link to a folder is listed as
        // one "path=" line and the walk does not leave the tree through it.
        struct stat st;
        ::lstat(hostOf(tree, path).constData(), &st);
        if (S_ISDIR(st.st_mode)) {
            entries << path + '/';
            // Appending a list to a list adds its lines one by one, so the result stays flat
            // however deep the folders go.
            entries << snapshot(tree, path);
        } else {
            entries << path + '=' + readFile(tree, path);
        }
    }
    ::closedir(dir);
    // readdir gives names in no fixed order. Sorting makes two snapshots of the same tree equal,
    // and the helpers below sort again after they change lines.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Drops what lies in /tmp, and the line "/tmp/" itself, because a command that runs may leave its
// log there. Tests that expect nothing to run compare the full snapshot instead.
QList<QByteArray> withoutLog(QList<QByteArray> entries)
{
    entries.removeIf([](const QByteArray &e) { return e.startsWith("/tmp/"); });
    return entries;
}

// Puts to in place of from at the start of the lines that begin with it, so a folder takes its
// contents along. With from "/mmc/mmca1/a b" and to "/mmc/mmca1/dest/a b", the line "/mmc/mmca1/a
// b=a b" becomes "/mmc/mmca1/dest/a b=a b". It matches a plain prefix: where one name may begin
// another, pass from with its closing "=".
QList<QByteArray> replaced(QList<QByteArray> entries, const QByteArray &from, const QByteArray &to)
{
    for (QByteArray &e : entries) {
        if (e.startsWith(from))
            e = to + e.mid(from.size());
    }
    // A line with a new beginning may belong elsewhere in the order.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Takes away the lines that begin with prefix, so giving a folder's path removes the folder's own
// line and those of its contents.
QList<QByteArray> removed(QList<QByteArray> entries, const QByteArray &prefix)
{
    entries.removeIf([&](const QByteArray &e) { return e.startsWith(prefix); });
    return entries;
}

// Adds the lines a command should have made. Duplicates are kept, so naming an entry that was
// there already makes the comparison fail rather than pass unnoticed.
QList<QByteArray> plus(QList<QByteArray> entries, const QList<QByteArray> &more)
{
    entries << more;
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A card with a file and the destination folder "dest". The tree is the working folder while
// it lives, so that anything a stray shell made would show in the tree.
struct Card_ {
    FixtureTree tree{FixtureTree::Entries{
        {"/mmc/mmca1/dest/", {}}, {"/mmc/mmca1/other.txt", "other"}, {"/tmp/", {}}}};
    // Read while the members are set up, before the constructor's body changes the folder. The
    // destructor's body changes back before the tree member is destroyed, so the process does not
    // stand in a folder that is going away.
    const QString previous = QDir::currentPath();
    Card_() { QDir::setCurrent(tree.root()); }
    ~Card_() { QDir::setCurrent(previous); }
};

// A program of the test's own in place of cp, mv or rm while it lives, found first on PATH.
struct Shim {
    // Saved before the constructor puts the tree's /bin in front, so the destructor can restore
    // PATH exactly.
    const QByteArray path = qgetenv("PATH");
    // Writes the script into the tree's /bin, makes it executable and puts that folder first on
    // PATH. A script that wants the real program must name it in full, as /bin/cp, since a bare cp
    // would find the script again. The file shows up in snapshots, so make the shim before taking
    // the one to compare with.
    Shim(const FixtureTree &tree, const QString &program, const QByteArray &script)
    {
        tree.write("/bin/" + program, "#!/bin/sh\n" + script);
        QFile::setPermissions(tree.file("/bin/" + program), QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(tree.file("/bin")) + ':' + path);
    }
    ~Shim() { qputenv("PATH", path); }
};

// What the waiting pop-up's progress line has shown, each text once, in order.
class ProgressWatch : public QObject
{
public:
    // Looks at the visible top-level windows on a timer, so it records while an event loop runs,
    // as it does when press waits for a command. A value that came and went between two looks is
    // missed.
    ProgressWatch()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                const auto *view =
                    window->isVisible() ? window->findChild<ProgressView *>() : nullptr;
                // A new entry is made when the text differs from the last one recorded. Both lists
                // grow in the same step, so permille at an index belongs to the text at that
                // index.
                if (view && (texts.isEmpty() || texts.last() != view->text())) {
                    texts << view->text();
                    permille << view->permille();
                }
            }
        });
        // Five milliseconds is short beside a command that halts and waits to be stopped, so the
        // text it halts at is seen.
        timer.start(5);
    }
    QStringList texts;
    QList<int> permille;

private:
    QTimer timer;
};

// Options menu items of the browse list, and of the check list.
enum BrowseItem { Delete = 0, CheckMore = 1, Find = 3, CreateFolder = 4 };
// Positions inside the "Manage" sub-menu, for Keys::manage. That function reaches the sub-menu by
// two Down presses and a Right, which is why BrowseItem leaves out index 2.
enum ManageItem { Rename = 0, Copy = 1, Cut = 2 };
// The values are numbers of Down presses for Keys::menu: CheckCut = 3 opens the menu, goes down
// three rows and selects. They hold while the check list shows; in other modes the same index
// chooses something else.
enum CheckItem { CheckCancel = 0, CheckDelete = 1, CheckCopy = 2, CheckCut = 3, SelAll = 4 };
// In every destination mode the first item pastes.
constexpr int PasteHere = 0;

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name with "_data" added. The helpers at the end are plain private methods, so they are not run
// as tests.
class TestFilerOperations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test row, also when a check failed and the test returned
    // early. The test's local objects, its tree and watchers among them, are already destroyed by
    // then. Setting the pointer to null keeps a later delete harmless if the next test opens no
    // window.
    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    // Names that a shell, an option parser or a text decoder could take for something else. Each
    // row gives the raw bytes and whether the entry is a folder.
    void hostileNamesAreCopiedAsThemselves_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::newRow("blank") << QByteArray("a b") << false;
        QTest::newRow("quotes") << QByteArray("it's \"q\"") << false;
        // If a shell ran this, a file "pwned" would appear in the working folder. Card_ makes that
        // the root of the tree, so the snapshot would show it.
        QTest::newRow("command substitution") << QByteArray("$(touch pwned)") << false;
        QTest::newRow("semicolon") << QByteArray("a;touch pwned") << false;
        // Passed bare to cp, mv or rm this would read as options and not as a file.
        QTest::newRow("leading dash") << QByteArray("-rf") << false;
        QTest::newRow("leading blank") << QByteArray(" lead") << false;
        QTest::newRow("star") << QByteArray("*") << false;
        QTest::newRow("newline") << QByteArray("line\nbreak") << false;
        // 255 bytes is the longest name the usual Linux file systems take, so a step that made the
        // name longer, even for a moment, would fail.
        QTest::newRow("255 bytes") << QByteArray(255, 'n') << false;
        // The bytes 0xff and 0xfe never occur in valid UTF-8, so decoding this name and encoding
        // it again gives other bytes. A command built from the shown text would miss the file.
        QTest::newRow("invalid UTF-8") << QByteArray("bad\xff\xfe") << false;
        QTest::newRow("folder with dash and star") << QByteArray("-f *") << true;
        // 0xc3 begins a two-byte character whose second byte is missing.
        QTest::newRow("folder invalid UTF-8") << QByteArray("dir\xc3") << true;
    }

    // Marks the entry with Copy, opens "dest", pastes and says yes. The tree must then hold what
    // it held before plus the entry's own lines under dest, and nothing else.
    void hostileNamesAreCopiedAsThemselves()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        Card_ card;
        const QByteArray entry = Card + '/' + name;
        QVERIFY(makeEntry(card.tree, entry, folder));
        const QList<QByteArray> before = snapshot(card.tree);
        StdoutCapture out;
        // The name is given as decoded text; goTo turns it into the form the rows show before it
        // looks for the row.
        openOn(QString::fromUtf8(name));
        QVERIFY(press(Keys::manage(Copy)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
        // Counted by the frame of the trace and not by lines, so the name with a line break still
        // counts as one command.
        QCOMPARE(systemCommands(out.text()).size(), 1);
        // The expected copy is the source's own lines moved below dest, so a folder's inner file
        // is checked along with it.
        const QList<QByteArray> copy =
            replaced(entryLines(card.tree, entry), entry, Card + "/dest/" + name);
        QCOMPARE(withoutLog(snapshot(card.tree)), withoutLog(plus(before, copy)));
    }

    void hostileNamesAreMovedRenamedAndDeletedAsThemselves_data()
    {
        // Fills in the same columns and rows, so a name added to the copy test is moved, renamed
        // and deleted here as well.
        hostileNamesAreCopiedAsThemselves_data();
    }
    // Takes one entry through a move, a rename and a delete in the same window. Each expected tree
    // is worked out from the first snapshot and not from the step before, so a stray change made
    // early on shows up in the later comparisons too.
    void hostileNamesAreMovedRenamedAndDeletedAsThemselves()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        Card_ card;
        const QByteArray entry = Card + '/' + name;
        QVERIFY(makeEntry(card.tree, entry, folder));
        const QList<QByteArray> start = snapshot(card.tree);
        StdoutCapture out;

        // Move into dest.
        openOn(QString::fromUtf8(name));
        QVERIFY(press(Keys::manage(Cut)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
        const QByteArray moved = Card + "/dest/" + name;
        QCOMPARE(withoutLog(snapshot(card.tree)), withoutLog(replaced(start, entry, moved)));

        // Rename it there to "plain".
        QVERIFY(screen().goTo(QString::fromUtf8(name)));
        // The input line holds decoded characters, so the Backspace presses are counted on the
        // QString and not on the bytes. The window is still in dest after the paste, which is why
        // no folder is opened first.
        QVERIFY(press(Keys::manage(Rename) + Keys::erased(QString::fromUtf8(name).size()) +
                      Keys::typed("plain") + QList<int>{Keys::SoftLeft}));
        const QByteArray renamed = Card + "/dest/plain";
        QCOMPARE(withoutLog(snapshot(card.tree)), withoutLog(replaced(start, entry, renamed)));

        // Delete it.
        QVERIFY(screen().goTo("plain"));
        QVERIFY(press(Keys::menu(Delete) + QList<int>{Keys::SoftLeft}));
        QCOMPARE(withoutLog(snapshot(card.tree)), withoutLog(removed(start, entry)));
        // One command each for the move, the rename and the delete.
        QCOMPARE(systemCommands(out.text()).size(), 3);
    }

    // Does the same through the check list, with six names at once: copies them into dest, deletes
    // the copies there, then moves the originals. "bad\xff" and "bad\xfe" decode to the same text,
    // so only their bytes tell the two rows apart.
    void hostileNamesCheckedAreCopiedMovedAndDeleted()
    {
        Card_ card;
        QList<QByteArray> names;
        for (const QByteArray &name :
             {QByteArray("$(touch pwned)"), QByteArray("-rf"), QByteArray("a;b"),
              QByteArray("line\nbreak"), QByteArray("bad\xff"), QByteArray("bad\xfe")}) {
            QVERIFY(makeFile(card.tree, Card + '/' + name, name));
            names << name;
        }
        const QList<QByteArray> start = snapshot(card.tree);
        StdoutCapture out;
        openOn("other.txt");
        // Check every row but "dest" and "other.txt"; copy them into dest.
        QVERIFY(press(Keys::menu(CheckMore)));
        checkRowsOf(names);
        QVERIFY(press(Keys::menu(CheckCopy)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
        QList<QByteArray> copies;
        for (const QByteArray &name : names)
            copies << Card + "/dest/" + name + '=' + name;
        QCOMPARE(withoutLog(snapshot(card.tree)), withoutLog(plus(start, copies)));

        // Delete the copies, checked, from dest.
        QVERIFY(press(Keys::menu(CheckMore)));
        // Select-all is right here because dest holds nothing but the copies.
        QVERIFY(press(Keys::menu(SelAll)));
        QVERIFY(press(Keys::menu(CheckDelete) + QList<int>{Keys::SoftLeft}));
        QCOMPARE(withoutLog(snapshot(card.tree)), withoutLog(start));

        // Move the originals into dest, checked.
        QVERIFY(press({Keys::Left}));
        QVERIFY(press(Keys::menu(CheckMore)));
        checkRowsOf(names);
        QVERIFY(press(Keys::menu(CheckCut)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
        QList<QByteArray> moved = start;
        // The closing "=" ties the match to one whole name, and each pass moves one file's line
        // from the card into dest.
        for (const QByteArray &name : names)
            moved = replaced(moved, Card + '/' + name + '=', Card + "/dest/" + name + '=');
        QCOMPARE(withoutLog(snapshot(card.tree)), withoutLog(moved));
        // Six names, one command for each in three rounds: 18.
        QCOMPARE(systemCommands(out.text()).size(), 3 * names.size());
    }

    void threeCheckedRowsRunThreeCommandsEachShown()
    {
        Card_ card;
        for (const char *name : {"one", "two", "three"})
            card.tree.write(Card + '/' + name, name);
        PopupLog popups;
        StdoutCapture out;
        openOn("one");
        QVERIFY(press(Keys::menu(CheckMore)));
        checkRowsOf({"one", "two", "three"});
        QVERIFY(press(Keys::menu(CheckCopy)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
        QCOMPARE(systemCommands(out.text()).size(), 3);
        // The pop-up log keeps what each Show event displayed, so three texts mean the pop-up was
        // shown anew for each command. They come in the order of the rows, "one", "three", "two",
        // and not in the order the files were made.
        QStringList copying = popups.texts().filter("Copying.....");
        QCOMPARE(copying, (QStringList{"Copying...../mmc/mmca1/one", "Copying...../mmc/mmca1/three",
                                       "Copying...../mmc/mmca1/two"}));
        // "Delete" heads the browse list's menu, so finding it first means the window has left the
        // destination mode.
        QCOMPARE(screen().menu().first(), QStringLiteral("Delete"));
        QCOMPARE(card.tree.read("/mmc/mmca1/dest/two"), QByteArray("two"));
    }

    // The keys of a row go through a whole operation up to its question and then answer no. The
    // last row instead says yes with nothing checked. The menu's first item afterwards tells which
    // mode the window ended in.
    void declinedConfirmationsRunNothing_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("menuAfter");
        const QList<int> no{Keys::SoftRight};
        QTest::newRow("delete") << Keys::menu(Delete) + no << "Delete";
        QTest::newRow("copy here") << Keys::manage(Copy) + Keys::menu(PasteHere) + no << "Delete";
        QTest::newRow("move here") << Keys::manage(Cut) + Keys::menu(PasteHere) + no << "Delete";
        // Select checks the row under the cursor, which is "other.txt", the row the test opens on.
        QTest::newRow("checked delete")
            << Keys::menu(CheckMore) + QList<int>{Keys::Select} + Keys::menu(CheckDelete) + no
            << "Delete";
        QTest::newRow("checked copy") << Keys::menu(CheckMore) + QList<int>{Keys::Select} +
                                             Keys::menu(CheckCopy) + Keys::menu(PasteHere) + no
                                      << "Delete";
        QTest::newRow("checked move") << Keys::menu(CheckMore) + QList<int>{Keys::Select} +
                                             Keys::menu(CheckCut) + Keys::menu(PasteHere) + no
                                      << "Delete";
        QTest::newRow("rename cancelled")
            << Keys::manage(Rename) + Keys::typed("x") + QList<int>{Keys::SoftRight} << "Delete";
        QTest::newRow("create folder cancelled")
            << Keys::menu(CreateFolder) + Keys::typed("x") + QList<int>{Keys::SoftRight}
            << "Delete";
        QTest::newRow("nothing checked, copy here")
            << Keys::menu(CheckMore) + Keys::menu(CheckCopy) + Keys::menu(PasteHere) +
                   QList<int>{Keys::SoftLeft}
            << "Delete";
    }
    void declinedConfirmationsRunNothing()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, menuAfter);
        Card_ card;
        const QList<QByteArray> start = snapshot(card.tree);
        StdoutCapture out;
        openOn("other.txt");
        QVERIFY(press(keys));
        QCOMPARE(systemCommands(out.text()), QList<QByteArray>());
        // The whole tree is compared, /tmp included, so not even a log may have been written.
        QCOMPARE(snapshot(card.tree), start);
        QCOMPARE(screen().menu().first(), menuAfter);
    }

    void aFailingCopyOpensItsLog()
    {
        Card_ card;
        card.tree.write("/mmc/mmca1/gone.txt", "soon gone");
        LauncherWatch launcher;
        openOn("gone.txt");
        QVERIFY(press(Keys::manage(Copy)));
        // The file goes after it was marked and before it is pasted, so cp is run with a source
        // that no longer exists and fails by itself.
        QVERIFY(QFile::remove(card.tree.file("/mmc/mmca1/gone.txt")));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
        // documents waits for the request to arrive, since it comes over a channel and may lag
        // behind the keys.
        QCOMPARE(launcher.documents(1), QStringList{"/tmp/exec_log.txt"});
        // The log names the file as the handset does, not by where the simulation keeps it.
        const QByteArray log = card.tree.read("/tmp/exec_log.txt");
        QVERIFY2(log.contains("'/mmc/mmca1/gone.txt'"), log.constData());
        QVERIFY2(!log.contains(QFile::encodeName(card.tree.root())), log.constData());
        // A failure leaves the user in the folder where the paste was tried.
        QCOMPARE(screen().path(), QStringLiteral("/mmc/mmca1/dest"));
    }

    void aSucceedingCopyOpensNothing()
    {
        Card_ card;
        LauncherWatch launcher;
        openOn("other.txt");
        QVERIFY(press(Keys::manage(Copy)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
        QCOMPARE(card.tree.read("/mmc/mmca1/dest/other.txt"), QByteArray("other"));
        // documentsNow sends a mark and waits for it to arrive, so an empty list means that
        // nothing was asked for, not that a request was still on its way.
        QCOMPARE(launcher.documentsNow(), QStringList());
    }

    void aFolderCopiedOntoAFileOfItsNameFails()
    {
        Card_ card;
        card.tree.write("/mmc/mmca1/box/inside.txt", "in");
        // A file stands where the folder should go, and cp does not put a folder in place of a
        // file.
        card.tree.write("/mmc/mmca1/dest/box", "a file");
        LauncherWatch launcher;
        PopupLog popups;
        openOn("box");
        QVERIFY(press(Keys::manage(Copy)));
        QVERIFY(screen().goTo("dest"));
        // Asked first whether to replace "box"; yes runs the copy, which fails.
        QVERIFY(press(QList<int>{Keys::Right} + Keys::menu(PasteHere) +
                      QList<int>{Keys::SoftLeft, Keys::SoftLeft}));
        QVERIFY(popups.texts().contains(QStringLiteral("Replace box ?")));
        QCOMPARE(launcher.documents(1), QStringList{"/tmp/exec_log.txt"});
        QCOMPARE(card.tree.read("/mmc/mmca1/dest/box"), QByteArray("a file"));
    }

    // A copy into a full folder fails: the source stays as it was, the log tells why, and an
    // entry the copy made there is taken away again, while one that was there before stays.
    void aCopyOntoAFullDiskRemovesOnlyWhatItMade_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("targetThere");
        // How much dest may still take, handed to FullDisk. The big file has 3 * 4096 = 12288
        // bytes, so neither 0 nor 4096 is enough, and with 4096 the copy fails after part of it
        // was written.
        QTest::addColumn<qint64>("room");
        QTest::newRow("new file") << QByteArray("big.txt") << false << false << qint64(0);
        QTest::newRow("new file, written part way")
            << QByteArray("big.txt") << false << false << qint64(4096);
        QTest::newRow("new folder") << QByteArray("box") << true << false << qint64(0);
        QTest::newRow("new folder, written part way")
            << QByteArray("box") << true << false << qint64(4096);
        QTest::newRow("file of the name there")
            << QByteArray("big.txt") << false << true << qint64(0);
        QTest::newRow("folder of the name there") << QByteArray("box") << true << true << qint64(0);
    }
    void aCopyOntoAFullDiskRemovesOnlyWhatItMade()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, folder);
        QFETCH(bool, targetThere);
        QFETCH(qint64, room);
        Card_ card;
        const QByteArray big(3 * 4096, 'b');
        const QString sourcePath = "/mmc/mmca1/" + source;
        card.tree.write(folder ? sourcePath + "/inner.txt" : sourcePath, big);
        if (folder)
            card.tree.write(sourcePath + "/second.txt", "second");
        // The older entry is put into dest before the disk is filled. For a folder it is a file
        // old.txt inside a folder of the same name.
        if (targetThere)
            card.tree.write("/mmc/mmca1/dest/" + source + (folder ? "/old.txt" : ""), "old");
        FullDisk disk(card.tree.file("/mmc/mmca1/dest"), room);
        SKIP_UNLESS_FULL(disk);
        const QList<QByteArray> sourceBefore = entryLines(card.tree, "/mmc/mmca1/" + source);
        LauncherWatch launcher;

        openOn(QString::fromUtf8(source));
        QVERIFY(press(Keys::manage(Copy)));
        QVERIFY(screen().goTo("dest"));
        QList<int> keys =
            QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft};
        // The first yes confirms the paste; a name already there brings a second question.
        if (targetThere)
            keys << Keys::SoftLeft; // yes, replace it
        QVERIFY(press(keys));

        QCOMPARE(launcher.documents(1), QStringList{"/tmp/exec_log.txt"});
        QVERIFY(card.tree.read("/tmp/exec_log.txt").contains("No space left on device"));
        QCOMPARE(entryLines(card.tree, "/mmc/mmca1/" + source), sourceBefore);
        // What is left in dest is asked of the full disk itself. With a target that was there
        // before, its name must remain; otherwise dest must be empty.
        const QStringList left = disk.snapshot().keys();
        if (targetThere) {
            QVERIFY2(left.contains(QString::fromUtf8(source)), qPrintable(left.join(' ')));
        } else {
            QCOMPARE(left, QStringList());
            // The list on the screen must agree, so the row of a copy taken away may not linger.
            QVERIFY(!screen().rows().contains(QString::fromUtf8(source)));
        }
    }

    // A caller that looked at the exit code alone would read such an end as 0 and count it a
    // success. The log being opened shows that it was counted as a failure.
    void aChildKilledBySignalHasFailed()
    {
        Card_ card;
        // A cp that is ended by a signal: the wait status then holds 0 in bits 8 to 15.
        card.tree.write("/bin/cp", "#!/bin/sh\nkill -9 $$\n");
        QFile::setPermissions(card.tree.file("/bin/cp"), QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(card.tree.file("/bin")) + ':' + path);
        LauncherWatch launcher;
        openOn("other.txt");
        QVERIFY(press(Keys::manage(Copy)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
        qputenv("PATH", path);
        QCOMPARE(launcher.documents(1), QStringList{"/tmp/exec_log.txt"});
    }

    void pasteAsksBeforeReplacing_data()
    {
        // The key pressed at the "Replace" question, after the yes that confirms the paste.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("destAfter");
        QTest::newRow("yes replaces") << int(Keys::SoftLeft) << QByteArray("new");
        QTest::newRow("no keeps") << int(Keys::SoftRight) << QByteArray("old");
    }
    // Two files are checked and one of them, a.txt, is already in dest. The answer must decide
    // about that file alone: b.txt arrives after a no as well as after a yes.
    void pasteAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, destAfter);
        Card_ card;
        card.tree.write("/mmc/mmca1/a.txt", "new");
        card.tree.write("/mmc/mmca1/b.txt", "b");
        card.tree.write("/mmc/mmca1/dest/a.txt", "old");
        PopupLog popups;
        openOn("a.txt");
        QVERIFY(press(Keys::menu(CheckMore)));
        checkRowsOf({"a.txt", "b.txt"});
        QVERIFY(press(Keys::menu(CheckCopy)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(press(QList<int>{Keys::Right} + Keys::menu(PasteHere) +
                      QList<int>{Keys::SoftLeft, answer}));
        QVERIFY(popups.texts().contains(QStringLiteral("Replace a.txt ?")));
        QCOMPARE(card.tree.read("/mmc/mmca1/dest/a.txt"), destAfter);
        // The rest goes on either way.
        QCOMPARE(card.tree.read("/mmc/mmca1/dest/b.txt"), QByteArray("b"));
    }

    // A link at a place of the destination that the copy or move reaches, leading outside the
    // handset, into phone storage inside it, or nowhere; what it leads to is never written, and
    // the user sees the link replaced as an entry or the copy refused.
    void pastingOntoLinksNeverWritesThroughThem_data()
    {
        QTest::addColumn<bool>("moving");
        QTest::addColumn<bool>("folder");
        // linkAt is a path below dest where the link is put, and leadsTo a path below the victims'
        // folder that it names. refused tells whether the whole paste is turned down before a
        // command runs.
        QTest::addColumn<QString>("linkAt");
        QTest::addColumn<QString>("leadsTo");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("refused");
        // Each of the three kinds of place gives four rows from the inner loop and two more for
        // links deeper in a folder, 18 in all. The deeper rows are copies.
        for (const char *where : {"outside", "inside", "dangling"}) {
            for (const bool moving : {false, true}) {
                const char *paste = moving ? "move" : "copy";
                QTest::addRow("%s a file onto a link to a file, %s", paste, where)
                    << moving << false << "/item"
                    << "/victim.txt" << where << false;
                QTest::addRow("%s a folder onto a link to a folder, %s", paste, where)
                    << moving << true << "/item"
                    << "/victim" << where << false;
            }
            QTest::addRow("copy a folder onto a folder with a link one level in, %s", where)
                << false << true << "/item/inner"
                << "/victim/inner" << where << true;
            QTest::addRow("copy a folder onto a folder with a link three levels in, %s", where)
                << false << true << "/item/a/b/inner"
                << "/victim/a/b/inner" << where << true;
        }
    }
    void pastingOntoLinksNeverWritesThroughThem()
    {
        QFETCH(bool, moving);
        QFETCH(bool, folder);
        QFETCH(QString, linkAt);
        QFETCH(QString, leadsTo);
        QFETCH(QString, where);
        QFETCH(bool, refused);
        Card_ card;
        QTemporaryDir outside;
        // The victims: outside the handset, or in the phone's own settings folder.
        const QString victims = where == "outside"
                                    ? outside.path()
                                    : card.tree.file("/ezxlocal/download/appwrite/setup");
        // The folders are made for the dangling case too. There the link names a path below
        // "/nothing", which does not exist, so a write through the link would still leave
        // something new to find.
        QVERIFY(QDir().mkpath(victims + "/victim/a/b"));
        if (where != "dangling") {
            for (const char *file : {"/victim/inner", "/victim/a/b/inner", "/victim.txt"}) {
                QFile f(victims + file);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.write("victim") == 6);
            }
        }
        for (const QString &file :
             folder ? QStringList{"/item/inner", "/item/a/b/inner"} : QStringList{"/item"})
            card.tree.write("/mmc/mmca1" + file, "new");
        const QString link = card.tree.file("/mmc/mmca1/dest" + linkAt);
        // Makes the link's parents as real folders: for "/item/a/b/inner" dest gets item/a/b, and
        // just the last step is a link. For "/item" this is dest itself, which is there already.
        QDir().mkpath(QFileInfo(link).path());
        QVERIFY(QFile::link(victims + (where == "dangling" ? "/nothing" : "") + leadsTo, link));
        // Every entry below the victims' folder with its bytes.
        const auto victimsNow = [&] {
            QStringList entries;
            QDirIterator it(victims, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                entries << file.fileName() + '=' +
                               (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
            entries.sort();
            return entries;
        };
        const QStringList before = victimsNow();
        PopupLog popups;
        StdoutCapture out;
        openOn("item");
        QVERIFY(press(Keys::manage(moving ? Cut : Copy)));
        QVERIFY(screen().goTo("dest"));
        // The first yes confirms the paste. The second answers the question about replacing, or
        // closes the note where the copy is refused.
        QVERIFY(press(QList<int>{Keys::Right} + Keys::menu(PasteHere) +
                      QList<int>{Keys::SoftLeft, Keys::SoftLeft}));
        // Checked before the two outcomes part, because it must hold for both.
        QCOMPARE(victimsNow(), before);
        if (refused) {
            QCOMPARE(popups.texts().last(), QStringLiteral("It holds links  "));
            QCOMPARE(systemCommands(out.text()), QList<QByteArray>());
            // A refused copy leaves the link itself in place.
            QVERIFY(QFileInfo(link).isSymLink());
            return;
        }
        QVERIFY(popups.texts().contains(QStringLiteral("Replace item ?")));
        const QByteArray copied = hostOf(card.tree, "/mmc/mmca1/dest/item");
        // The command traced is the copy or move as it always is, naming the handset's paths.
        QCOMPARE(systemCommands(out.text()),
                 QList<QByteArray>{QByteArray(moving ? "mv " : "cp -a ") +
                                   "/mmc/mmca1/item /mmc/mmca1/dest/"});
        // The source is still there after a copy and gone after a move.
        QCOMPARE(QFileInfo::exists(card.tree.file("/mmc/mmca1/item")), !moving);
        // isSymLink looks at the entry itself, so this shows that the link gave way to a real file
        // or folder.
        QVERIFY(!QFileInfo(QString::fromUtf8(copied)).isSymLink());
        QCOMPARE(card.tree.read(folder ? "/mmc/mmca1/dest/item/inner" : "/mmc/mmca1/dest/item"),
                 QByteArray("new"));
        // One row in dest: no half-made or helper entry is left beside the item.
        QCOMPARE(screen().rows(), QStringList{"item"});
    }

    // A second process swaps the folder acted on for a link to phone storage while the question
    // shows: the act still happens in the folder the user saw, and the phone's files stay.
    void aFolderSwappedBeforeTheActChangesOnlyTheName_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<int>>("keys");
        // The title of the pop-up during which the folder is swapped.
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("after"); // the folder seen, as a snapshot of AAX.seen
        const QList<int> yes{Keys::SoftLeft};
        const QList<int> intoAAX{Keys::Right};
        // With file.txt marked, the list shows folders and the cursor is on AAX, the one folder
        // there. Up does nothing at the top of the list and Right opens AAX.
        const QList<int> pasteInAAX = QList<int>{Keys::Up, Keys::Right} + Keys::menu(PasteHere);
        QTest::newRow("copy") << "file.txt" << Keys::manage(Copy) + pasteInAAX + yes << "Copy  "
                              << QStringList{"file.txt=file", "victim.txt=mine"};
        QTest::newRow("move") << "file.txt" << Keys::manage(Cut) + pasteInAAX + yes << " Cut  "
                              << QStringList{"file.txt=file", "victim.txt=mine"};
        QTest::newRow("delete") << "AAX" << intoAAX + Keys::menu(Delete) + yes << "Delete"
                                << QStringList{};
        // Ten Backspaces clear "victim.txt", the one entry in AAX, before the new name is typed.
        QTest::newRow("rename") << "AAX"
                                << intoAAX + Keys::manage(Rename) + Keys::erased(10) +
                                       Keys::typed("renamed") + yes
                                << "Rename   " << QStringList{"renamed=mine"};
        QTest::newRow("create") << "AAX"
                                << intoAAX + Keys::menu(CreateFolder) + Keys::typed("made") + yes
                                << "Create folder  " << QStringList{"made/", "victim.txt=mine"};
    }
    void aFolderSwappedBeforeTheActChangesOnlyTheName()
    {
        QFETCH(QString, start);
        QFETCH(QList<int>, keys);
        QFETCH(QString, question);
        QFETCH(QStringList, after);
        FixtureTree tree({{"/mmc/mmca1/AAX/victim.txt", "mine"},
                          {"/mmc/mmca1/file.txt", "file"},
                          {"/ezxlocal/download/appwrite/setup/victim.txt", "phone"},
                          {"/tmp/", {}}});
        const QByteArray phone = "/ezxlocal/download/appwrite/setup";
        const QList<QByteArray> phoneBefore = snapshot(tree, phone);
        bool swapped = false;
        QTimer look;
        // The timer goes on firing while the question waits for its answer, which lets the test
        // act as the second process at just that moment.
        connect(&look, &QTimer::timeout, this, [&] {
            auto *popup = qobject_cast<ZPopup *>(QApplication::activeModalWidget());
            if (swapped || !popup || popup->title() != question)
                return;
            // Moves the real folder aside as AAX.seen, then puts a link to the phone's folder
            // under the old name. The link is made only if the rename worked. From then on a
            // command that used the path /mmc/mmca1/AAX would reach the phone's files.
            swapped =
                QFile::rename(tree.file("/mmc/mmca1/AAX"), tree.file("/mmc/mmca1/AAX.seen")) &&
                QFile::link(tree.file(QString::fromUtf8(phone)), tree.file("/mmc/mmca1/AAX"));
        });
        look.start(5);
        openOn(start);
        QVERIFY(press(keys));
        // Without the swap the comparisons below would pass and prove nothing.
        QVERIFY(swapped);
        QCOMPARE(snapshot(tree, phone), phoneBefore);
        QStringList seen;
        // sizeof counts the literal's closing zero, which here makes up for the "/" after the
        // folder: the path has 19 characters, so mid(20) turns "/mmc/mmca1/AAX.seen/file.txt=file"
        // into "file.txt=file".
        for (const QByteArray &line : snapshot(tree, "/mmc/mmca1/AAX.seen"))
            seen << QString::fromUtf8(line.mid(sizeof "/mmc/mmca1/AAX.seen"));
        QCOMPARE(seen, after);
    }

    // Two pastes of one entry at once: the other one's copy takes the name while this one's
    // runs. Whether this one then fails or finishes, the other's copy stays as it is and
    // nothing of this one is left.
    void twoPastesOfOneEntryNeverRemoveEachOthersCopy_data()
    {
        // The exit code the script in place of cp ends with once both copies are made. A real copy
        // that fails ends it with 2 earlier.
        QTest::addColumn<int>("status");
        QTest::newRow("this copy fails") << 1;
        QTest::newRow("this copy finishes second") << 0;
    }
    void twoPastesOfOneEntryNeverRemoveEachOthersCopy()
    {
        QFETCH(int, status);
        Card_ card;
        card.tree.write("/mmc/mmca1/box/mine.txt", "mine");
        // cp as it runs beside the other paste: its destination is the folder's stage; the
        // other's copy appears in the folder itself meanwhile.
        card.tree.write("/bin/cp", QByteArrayLiteral("#!/bin/sh\n/bin/cp \"$@\" || exit 2\n"
                                                     "mkdir \"$3/../box\"\n"
                                                     "echo theirs > \"$3/../box/theirs.txt\"\n"
                                                     "exit ") +
                                       QByteArray::number(status) + '\n');
        QFile::setPermissions(card.tree.file("/bin/cp"), QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(card.tree.file("/bin")) + ':' + path);
        LauncherWatch launcher;
        openOn("box");
        QVERIFY(press(Keys::manage(Copy)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
        qputenv("PATH", path);
        // Asked for in both rows: even when cp reports success, the name has been taken meanwhile,
        // so this paste cannot finish and counts as failed.
        QCOMPARE(launcher.documents(1), QStringList{"/tmp/exec_log.txt"});
        // The snapshot lists hidden entries as well, so a stage folder left behind would show
        // here, and so would mine.txt. The line break after "theirs" comes from echo.
        QCOMPARE(
            snapshot(card.tree, "/mmc/mmca1/dest"),
            (QList<QByteArray>{"/mmc/mmca1/dest/box/", "/mmc/mmca1/dest/box/theirs.txt=theirs\n"}));
        QCOMPARE(screen().rows(), QStringList{"box"});
    }

    // A command the user stops: the pop-up showed how far it came, the stop is no failure,
    // a note says what was stopped, and nothing is lost or left half made. The commands stop
    // themselves part way, as a stalled card would leave them.
    void aStoppedCommandLosesNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<int>("stopKey");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QList<QByteArray>>("gone"); // entries no longer there afterwards
        // The test starts on "box", so Down goes to "dest" and Right opens it.
        const QList<int> pasteInDest = QList<int>{Keys::Down, Keys::Right} + Keys::menu(PasteHere) +
                                       QList<int>{Keys::SoftLeft};
        // The script lets the real cp finish, makes the READY file and then halts itself with
        // SIGSTOP. The bytes are written by then, yet stopping must leave nothing of the copy in
        // dest. The sizes are 81915 + 5 + 1 = 81921 bytes, shown as 80 KB.
        QTest::newRow("copy, Cancel")
            << "cp" << QByteArray("/bin/cp \"$@\" || exit 2\ntouch READY; kill -STOP $$\n")
            << Keys::manage(Copy) + pasteInDest << QStringList{"0 of 80 KB", "80 of 80 KB"}
            << int(Keys::SoftRight) << "Stopped while copying box  " << QList<QByteArray>{};
        QTest::newRow("copy, Red")
            << "cp" << QByteArray("/bin/cp \"$@\" || exit 2\ntouch READY; kill -STOP $$\n")
            << Keys::manage(Copy) + pasteInDest << QStringList{"0 of 80 KB", "80 of 80 KB"}
            << int(Keys::Red) << "Stopped while copying box  " << QList<QByteArray>{};
        // The rows are box, dest and other.txt, so the two Down presses skip dest and the second
        // Select checks other.txt. Stopping during box must also keep the copy of other.txt from
        // starting.
        QTest::newRow("checked copy, the rest left")
            << "cp" << QByteArray("/bin/cp \"$@\" || exit 2\ntouch READY; kill -STOP $$\n")
            << Keys::menu(CheckMore) +
                   QList<int>{Keys::Select, Keys::Down, Keys::Down, Keys::Select} +
                   Keys::menu(CheckCopy) + pasteInDest
            << QStringList{"0 of 80 KB", "80 of 80 KB"} << int(Keys::SoftRight)
            << "Stopped while copying box  " << QList<QByteArray>{};
        // The script halts before the real mv runs, so box must still be whole in its old place.
        // The empty list says that no progress text is shown for a move.
        QTest::newRow("move") << "mv"
                              << QByteArray("touch READY; kill -STOP $$\nexec /bin/mv \"$@\"\n")
                              << Keys::manage(Cut) + pasteInDest << QStringList{}
                              << int(Keys::SoftRight) << "Stopped while moving box  "
                              << QList<QByteArray>{};
        // Removes the two files beginning with "a" and then halts. The entries counted are box
        // itself and its three files, so two of four are gone, and those two are named in the last
        // column.
        QTest::newRow("delete")
            << "rm"
            << QByteArray(
                   "for f in \"$2\"/a*; do /bin/rm -f \"$f\"; done\ntouch READY; kill -STOP $$\n"
                   "exec /bin/rm \"$@\"\n")
            << Keys::menu(Delete) + QList<int>{Keys::SoftLeft}
            << QStringList{"0 of 4 entries", "2 of 4 entries"} << int(Keys::SoftRight)
            << "Stopped while deleting box  "
            << QList<QByteArray>{"/mmc/mmca1/box/a.bin=", "/mmc/mmca1/box/a.txt="};
    }
    void aStoppedCommandLosesNothing()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, script);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, progress);
        QFETCH(int, stopKey);
        QFETCH(QString, note);
        QFETCH(QList<QByteArray>, gone);
        Card_ card;
        // The bytes follow a changing pattern and are not zeros, so a stretch that was never
        // written cannot pass for the file's own data.
        QByteArray big(80 * 1024 - 5, 0);
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7);
        card.tree.write("/mmc/mmca1/box/a.bin", big);
        card.tree.write("/mmc/mmca1/box/a.txt", "small");
        card.tree.write("/mmc/mmca1/box/b.txt", "b");
        // The command says it has got as far as it goes by making the file READY.
        const QString ready = card.tree.file("/ready");
        // READY becomes a host path, since a real shell runs the script. The shim is made before
        // the snapshot below, so its own file is in both sides of the comparison.
        const Shim shim(card.tree, program, script.replace("READY", QFile::encodeName(ready)));
        const QList<QByteArray> before = withoutLog(snapshot(card.tree));
        LauncherWatch launcher;
        PopupLog popups;
        ProgressWatch watch;
        StdoutCapture out;
        // The stop key is pressed once the pop-up shows the command as far as it gets, then OK to
        // the note.
        std::unique_ptr<KeyDriver::Player> stopper;
        QTimer stopWhenThere;
        // Waits for three things: the pop-up is up, the command has made its READY file, and the
        // last expected progress text was seen. For a move there is no such text and the file
        // alone decides. The player is made once and presses its keys while press is still waiting
        // below.
        connect(&stopWhenThere, &QTimer::timeout, this, [&] {
            if (!stopper && commandRunning() && QFile::exists(ready) &&
                (progress.isEmpty() || watch.texts.contains(progress.last())))
                stopper = std::make_unique<KeyDriver::Player>(QList<int>{stopKey, Keys::SoftLeft});
        });
        stopWhenThere.start(5);
        openOn("box");
        QVERIFY(press(keys));
        // Both keys went out: the one that stops the command and the OK to the note.
        QVERIFY(stopper && stopper->finished());
        QCOMPARE(watch.texts, progress);
        // One command even with two rows checked, so the second copy was not begun.
        QCOMPARE(systemCommands(out.text()).size(), 1);
        if (!progress.isEmpty()) {
            QCOMPARE(watch.permille.first(), 0);
            // The bar must have moved along with the text.
            QVERIFY(watch.permille.last() > 0);
        }
        QCOMPARE(popups.texts().last(), note);
        // Nothing but what the command had done before it was stopped.
        QList<QByteArray> after = plus(before, {"/ready="});
        // The expected tree has one entry more, the empty READY file, and lacks what the command
        // had already removed. The entries in gone end in "=", so they match whole names.
        after.removeIf([&](const QByteArray &line) {
            return std::any_of(gone.begin(), gone.end(),
                               [&](const QByteArray &g) { return line.startsWith(g); });
        });
        QCOMPARE(withoutLog(snapshot(card.tree)), after);
        // The big file whole, every byte of it, where the command had not removed it.
        QCOMPARE(card.tree.read("/mmc/mmca1/box/a.bin"), gone.isEmpty() ? big : QByteArray());
        // Stopping is no failure, so no log may be opened.
        QCOMPARE(launcher.documentsNow(), QStringList());
        QCOMPARE(screen().menu().first(), QStringLiteral("Delete"));
    }

    void pastingIntoItselfRunsNothing_data()
    {
        QTest::addColumn<QString>("marked");
        // The folders opened one after another once the entry is marked. An empty list pastes
        // right where the entry lies.
        QTest::addColumn<QStringList>("walk");
        QTest::newRow("file into its own folder") << "other.txt" << QStringList{};
        QTest::newRow("folder into its own folder") << "dest" << QStringList{};
        QTest::newRow("folder into itself") << "dest" << QStringList{"dest"};
        QTest::newRow("folder below itself") << "dest" << QStringList{"dest", "sub"};
    }
    void pastingIntoItselfRunsNothing()
    {
        QFETCH(QString, marked);
        QFETCH(QStringList, walk);
        Card_ card;
        card.tree.makeFolder("/mmc/mmca1/dest/sub");
        const QList<QByteArray> start = snapshot(card.tree);
        PopupLog popups;
        StdoutCapture out;
        for (const QList<int> &cut : {Keys::manage(Copy), Keys::manage(Cut)}) {
            // openOn puts a new window in the member without deleting the old one. In the first
            // round the pointer is null, and deleting that does nothing.
            delete window;
            openOn(marked);
            QVERIFY(press(cut));
            for (const QString &folder : walk) {
                QVERIFY(screen().goTo(folder));
                QVERIFY(press({Keys::Right}));
            }
            // The first SoftLeft confirms the paste and the second closes the note.
            QVERIFY(press(Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft, Keys::SoftLeft}));
        }
        QCOMPARE(systemCommands(out.text()), QList<QByteArray>());
        QCOMPARE(snapshot(card.tree), start);
        // One error for the copy round and one for the cut round.
        QCOMPARE(popups.titles().count(QStringLiteral("Error!")), 2);
    }

    void renameOntoAnExistingNameIsRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("file") << "taken.txt";
        QTest::newRow("folder") << "dest";
        QTest::newRow("link") << "link";
        QTest::newRow("dot dot") << "..";
    }
    void renameOntoAnExistingNameIsRefused()
    {
        QFETCH(QString, target);
        Card_ card;
        card.tree.write("/mmc/mmca1/taken.txt", "taken");
        // The link leads nowhere, so a check that followed it would find the name free. The link
        // is an entry all the same, and renaming onto it would destroy it.
        QVERIFY(QFile::link("nowhere", card.tree.file("/mmc/mmca1/link")));
        const QList<QByteArray> start = snapshot(card.tree);
        PopupLog popups;
        StdoutCapture out;
        openOn("other.txt");
        // Nine Backspaces clear "other.txt". The last SoftLeft closes the error note.
        QVERIFY(press(Keys::manage(Rename) + Keys::erased(9) + Keys::typed(target) +
                      QList<int>{Keys::SoftLeft, Keys::SoftLeft}));
        QCOMPARE(systemCommands(out.text()), QList<QByteArray>());
        QCOMPARE(snapshot(card.tree), start);
        QCOMPARE(popups.titles().last(), QStringLiteral("Error!"));
    }

    void namesAreChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("note"); // empty: the name is taken
        QTest::newRow("colon") << "a:b"
                               << "Illegal characters!!!      ";
        QTest::newRow("blanks only") << "   "
                                     << "Illegal characters!!!      ";
        QTest::newRow("empty") << ""
                               << "Illegal characters!!!      ";
        // Each of these stands between two letters, as in "x*y", so trimming the ends cannot
        // remove it.
        for (const char *bad : {"\"", "*", "<", ">", "?", "\\", "|"})
            QTest::addRow("%s", bad)
                << QStringLiteral("x%1y").arg(QLatin1String(bad)) << "Illegal characters!!!      ";
        // The blanks at the ends are cut off and the one inside stays: " my folder " makes "my
        // folder".
        QTest::newRow("blank inside") << " my folder " << QString();
        QTest::newRow("hidden") << ".hidden" << QString();
    }
    void namesAreChecked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, note);
        Card_ card;
        const QList<QByteArray> start = snapshot(card.tree);
        PopupLog popups;
        openOn("other.txt");
        // The second SoftLeft closes the note where the name is refused.
        QVERIFY(press(Keys::menu(CreateFolder) + Keys::typed(typed) +
                      QList<int>{Keys::SoftLeft, Keys::SoftLeft}));
        if (!note.isEmpty()) {
            QCOMPARE(popups.texts().last(), note);
            QCOMPARE(snapshot(card.tree), start);
            return;
        }
        // The same trimming the window is expected to do before it makes the folder.
        const QString name = typed.trimmed();
        QVERIFY(QFileInfo(card.tree.file("/mmc/mmca1/" + name)).isDir());
        QVERIFY(screen().rows().contains(name));
    }

    void creatingAFolderThatExists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::newRow("as a folder just lists again") << "dest" << QString();
        QTest::newRow("as a file is refused") << "other.txt"
                                              << "Do not create a folder";
    }
    void creatingAFolderThatExists()
    {
        QFETCH(QString, name);
        QFETCH(QString, note);
        Card_ card;
        const QList<QByteArray> start = snapshot(card.tree);
        PopupLog popups;
        openOn("other.txt");
        QVERIFY(press(Keys::menu(CreateFolder) + Keys::typed(name) +
                      QList<int>{Keys::SoftLeft, Keys::SoftLeft}));
        // Holds in both rows: an existing folder keeps its contents and an existing file is not
        // touched.
        QCOMPARE(snapshot(card.tree), start);
        QCOMPARE(popups.texts().filter("Do not create").size(), note.isEmpty() ? 0 : 1);
    }

    void aFolderIsCreatedInADestinationMode()
    {
        Card_ card;
        openOn("other.txt");
        // Item 1 of a destination mode's menu makes a folder, right after the item that pastes.
        QVERIFY(press(Keys::manage(Copy) + Keys::menu(1) + Keys::typed("new") +
                      QList<int>{Keys::SoftLeft}));
        QVERIFY(QFileInfo(card.tree.file("/mmc/mmca1/new")).isDir());
        // The copy still waits to be pasted after the folder was made.
        QCOMPARE(screen().menu().first(), QStringLiteral("Copy here      "));
        // "other.txt" is missing because a destination mode lists folders and no files.
        QCOMPARE(screen().rows(), (QStringList{"dest", "new"}));
    }

    void deletingAFolderRemovesItsContents()
    {
        Card_ card;
        // A file two folders down, so removing dest has to go through all its levels.
        card.tree.write("/mmc/mmca1/dest/a/b/c.txt", "c");
        openOn("dest");
        QVERIFY(press(Keys::menu(Delete) + QList<int>{Keys::SoftLeft}));
        QVERIFY(!QFileInfo::exists(card.tree.file("/mmc/mmca1/dest")));
        QCOMPARE(screen().rows(), QStringList{"other.txt"});
    }

    void moreThanAHundredCheckedRowsAreRefused()
    {
        Card_ card;
        for (int i = 0; i < 100; ++i)
            card.tree.write(Card + "/f" + QByteArray::number(i), "x");
        PopupLog popups;
        openOn("other.txt");
        // 102 rows: "dest", "other.txt" and the hundred files.
        QVERIFY(press(Keys::menu(CheckMore) + Keys::menu(SelAll) + Keys::menu(CheckCopy) +
                      QList<int>{Keys::SoftLeft}));
        QVERIFY(popups.texts().last().contains("100"));
        // "Cancel" heads the check list's menu. The refusal leaves the user there with the checks
        // kept, so a few can be taken off and the copy tried again.
        QCOMPARE(screen().menu().first(), QStringLiteral("Cancel"));
        QCOMPARE(screen().list()->getCheckedItems().size(), 102);
        // A hundred are taken.
        QVERIFY(screen().goTo("dest"));
        // Select on a checked row takes its check away. Without "dest" and "other.txt", 102 - 2 =
        // 100 rows remain, which shows that the limit itself is still accepted.
        QVERIFY(press({Keys::Select}));
        QVERIFY(screen().goTo("other.txt"));
        QVERIFY(press(QList<int>{Keys::Select} + Keys::menu(CheckCopy)));
        QCOMPARE(screen().menu().first(), QStringLiteral("Copy here      "));
    }

    // A card of three folders and two files, "dest" holding a file of its own.
    static FixtureTree::Entries walkTree()
    {
        // The window lists folders before files, so the rows are alpha, dest, zeta, b.txt and
        // other.txt. The Up and Down presses in the tests that use this tree count on that order.
        return {{"/mmc/mmca1/alpha/", {}},
                {"/mmc/mmca1/dest/a.txt", "a"},
                {"/mmc/mmca1/zeta/", {}},
                {"/mmc/mmca1/b.txt", "b"},
                {"/mmc/mmca1/other.txt", "o"}};
    }

    // After an operation or a change of mode the cursor stays on the entry acted on, or moves
    // to the entry made; a file marked in a folders-only list leaves it on the last folder.
    void theCursorStaysOnTheEntryActedOn_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("current");
        const QList<int> yes{Keys::SoftLeft};
        // Marking b.txt leaves the cursor on zeta, the last folder, so one Up reaches dest.
        const QList<int> pasteInDest =
            QList<int>{Keys::Up, Keys::Right} + Keys::menu(PasteHere) + yes;
        QTest::newRow("copy a folder") << "zeta" << Keys::manage(Copy) << "/mmc/mmca1"
                                       << "zeta";
        QTest::newRow("cut a folder") << "dest" << Keys::manage(Cut) << "/mmc/mmca1"
                                      << "dest";
        QTest::newRow("copy a file") << "b.txt" << Keys::manage(Copy) << "/mmc/mmca1"
                                     << "zeta";
        QTest::newRow("check more") << "other.txt" << Keys::menu(CheckMore) << "/mmc/mmca1"
                                    << "other.txt";
        // The third item of a destination mode's menu gives up the copy, and the files are listed
        // again.
        QTest::newRow("cancel copy, back on the file")
            << "b.txt" << Keys::manage(Copy) + Keys::menu(2) << "/mmc/mmca1"
            << "b.txt";
        QTest::newRow("cancel the check list")
            << "other.txt" << Keys::menu(CheckMore) + Keys::menu(CheckCancel) << "/mmc/mmca1"
            << "other.txt";
        QTest::newRow("copy checked")
            << "zeta" << Keys::menu(CheckMore) + QList<int>{Keys::Select} + Keys::menu(CheckCopy)
            << "/mmc/mmca1"
            << "zeta";
        QTest::newRow("create a folder")
            << "other.txt" << Keys::menu(CreateFolder) + Keys::typed("mid") + yes << "/mmc/mmca1"
            << "mid";
        QTest::newRow("rename") << "b.txt"
                                << Keys::manage(Rename) + Keys::erased(5) + Keys::typed("y.txt") +
                                       yes
                                << "/mmc/mmca1"
                                << "y.txt";
        // zeta moves up into the row that dest leaves free.
        QTest::newRow("delete, on the next row")
            << "dest" << Keys::menu(Delete) + yes << "/mmc/mmca1"
            << "zeta";
        QTest::newRow("paste a copy")
            << "b.txt" << Keys::manage(Copy) + pasteInDest << "/mmc/mmca1/dest"
            << "b.txt";
        // The first yes confirms the paste and the second closes the note that the file is in this
        // folder already.
        QTest::newRow("paste a copy in its own folder, back on the entry marked")
            << "b.txt" << Keys::manage(Copy) + Keys::menu(PasteHere) + yes + yes << "/mmc/mmca1"
            << "b.txt";
        QTest::newRow("paste checked in their own folder, on the first marked")
            << "other.txt"
            << Keys::menu(CheckMore) + QList<int>{Keys::Select} + Keys::menu(CheckCopy) +
                   Keys::menu(PasteHere) + yes + yes
            << "/mmc/mmca1"
            << "other.txt";
        QTest::newRow("paste checked, on the first pasted")
            << "b.txt"
            << Keys::menu(CheckMore) + QList<int>{Keys::Select, Keys::Down, Keys::Select} +
                   Keys::menu(CheckCopy) + pasteInDest
            << "/mmc/mmca1/dest"
            << "b.txt";
    }
    void theCursorStaysOnTheEntryActedOn()
    {
        QFETCH(QString, start);
        QFETCH(QList<int>, keys);
        QFETCH(QString, folder);
        QFETCH(QString, current);
        FixtureTree tree(walkTree());
        openOn(start);
        QVERIFY(press(keys));
        QCOMPARE(screen().path(), folder);
        // value gives an empty string for a row that does not exist, so a lost cursor fails the
        // comparison instead of ending the program.
        QCOMPARE(screen().rows().value(screen().currentRow()), current);
    }

    void theHeaderNamesWhatWaitsToBePasted_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("header");
        const QList<int> checkTwo{Keys::Select, Keys::Down, Keys::Select};
        // The header counts the listed rows. Files are left out while a destination is chosen, so
        // the two files count as 0.
        QTest::newRow("a file copied") << Keys::manage(Copy) << "  Folders:3 Files:0  Copy: b.txt";
        QTest::newRow("a file cut") << Keys::manage(Cut) << "  Folders:3 Files:0  Move: b.txt";
        // dest holds a.txt, yet shows no files until the paste is done.
        QTest::newRow("still there in another folder")
            << Keys::manage(Copy) + QList<int>{Keys::Up, Keys::Right}
            << "  Folders:0 Files:0  Copy: b.txt";
        QTest::newRow("one checked copied")
            << Keys::menu(CheckMore) + QList<int>{Keys::Select} + Keys::menu(CheckCopy)
            << "  Folders:3 Files:0  Copy: 1 entry";
        QTest::newRow("two checked cut") << Keys::menu(CheckMore) + checkTwo + Keys::menu(CheckCut)
                                         << "  Folders:3 Files:0  Move: 2 entries";
        // Back in the browse list, dest counts a.txt and the pasted b.txt, and the part naming the
        // copy is gone.
        QTest::newRow("gone once pasted")
            << Keys::manage(Copy) + QList<int>{Keys::Up, Keys::Right} + Keys::menu(PasteHere) +
                   QList<int>{Keys::SoftLeft}
            << "  Folders:0 Files:2";
    }
    void theHeaderNamesWhatWaitsToBePasted()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, header);
        FixtureTree tree(walkTree());
        openOn("b.txt");
        QVERIFY(press(keys));
        QCOMPARE(screen().counts(), header);
    }

    // Checked entries pasted into their own folder: one note names them all.
    void pastingCheckedEntriesIntoTheirFolderShowsOneNote_data()
    {
        QTest::addColumn<int>("checked");
        QTest::addColumn<QString>("note");
        QTest::newRow("two") << 2 << "b.txt, other.txt: in this folder already  ";
        // The note names the first three entries and counts the rest: 5 - 3 = 2 more.
        QTest::newRow("five") << 5 << "alpha, dest, zeta and 2 more: in this folder already  ";
    }
    void pastingCheckedEntriesIntoTheirFolderShowsOneNote()
    {
        QFETCH(int, checked);
        QFETCH(QString, note);
        FixtureTree tree(walkTree());
        const QList<QByteArray> start = snapshot(tree);
        PopupLog popups;
        StdoutCapture out;
        // From b.txt two rows are left to the end of the list; from alpha it is all five. The Down
        // after the last Select does nothing there.
        openOn(checked == 2 ? "b.txt" : "alpha");
        QList<int> keys = Keys::menu(CheckMore);
        for (int i = 0; i < checked; ++i)
            keys << Keys::Select << Keys::Down;
        QVERIFY(press(keys + Keys::menu(CheckCopy) + Keys::menu(PasteHere) +
                      QList<int>{Keys::SoftLeft, Keys::SoftLeft}));
        // The filter must find exactly one text, so a separate note for each entry would fail.
        QCOMPARE(popups.texts().filter("this folder"), QStringList{note});
        QCOMPARE(systemCommands(out.text()), QList<QByteArray>());
        QCOMPARE(snapshot(tree), start);
    }

    // A question naming long paths breaks its lines after a path separator or at a blank,
    // never inside a name or the arrow.
    void pasteQuestionsBreakAtPathSeparators()
    {
        const QString deep = "/mmc/mmca1/photos/2026/07";
        const QString dest = "holiday-2026-07-04-beach-and-hills";
        FixtureTree tree({{deep + "/IMG_20260704_183455_00000000000000001.jpg", "i"},
                          {"/mmc/mmca1/" + dest + "/", {}}});
        QStringList lines;
        QString text;
        QTimer look;
        // Reads the question while it is open, because its labels can be asked for their lines
        // just then. The arrow tells the paste question from other pop-ups, and lines being filled
        // stops a second reading.
        connect(&look, &QTimer::timeout, this, [&] {
            auto *popup = qobject_cast<ZPopup *>(QApplication::activeModalWidget());
            if (!popup || !popup->instructText().contains(" -> ") || !lines.isEmpty())
                return;
            text = popup->instructText();
            for (const ZLabel *label : popup->findChildren<ZLabel *>()) {
                if (label->text() == text)
                    lines = label->shownLines();
            }
        });
        look.start(5);
        openOn("photos");
        // Opens photos, 2026 and 07 in turn, to reach the picture; the three Left presses after
        // marking it lead back to the card's folder.
        QVERIFY(press({Keys::Right, Keys::Right, Keys::Right}));
        QVERIFY(press(Keys::manage(Copy) + QList<int>{Keys::Left, Keys::Left, Keys::Left}));
        QVERIFY(screen().goTo(dest));
        // The answer is no: the test is about how the question is laid out, not about the copy.
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftRight}));
        // A question that fits on one line would make the checks below meaningless.
        QVERIFY2(lines.size() > 1, qPrintable(lines.join('|')));
        // Joined without anything between them, the lines give back the full text, so a break
        // neither drops nor adds a character.
        QCOMPARE(lines.join(QString()), text);
        // The last line is left out, as it ends where the text ends.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            QVERIFY2(lines.at(i).endsWith('/') || lines.at(i).endsWith(' '),
                     qPrintable(lines.join('|')));
            QVERIFY2(!lines.at(i).endsWith("-") && !lines.at(i).endsWith("- "),
                     qPrintable(lines.join('|')));
        }
    }

    void renamingToTheSameNameDoesNothing()
    {
        FixtureTree tree(walkTree());
        const QList<QByteArray> start = snapshot(tree);
        PopupLog popups;
        StdoutCapture out;
        openOn("other.txt");
        // SoftLeft takes the name as it was offered, with nothing typed. One title in the log
        // means that neither a question nor an error followed.
        QVERIFY(press(Keys::manage(Rename) + QList<int>{Keys::SoftLeft}));
        QCOMPARE(popups.titles(), QStringList{"Rename   "});
        QCOMPARE(systemCommands(out.text()), QList<QByteArray>());
        QCOMPARE(snapshot(tree), start);
        QCOMPARE(screen().rows().value(screen().currentRow()), QStringLiteral("other.txt"));
    }

    void theLogIsNeverWrittenThroughALink()
    {
        Card_ card;
        card.tree.write("/victim.txt", "keep me");
        // The log's place is taken by a link to a file that must not change. Writing to the log
        // path in the plain way would overwrite "keep me".
        QVERIFY(QFile::link(card.tree.file("/victim.txt"), card.tree.file("/tmp/exec_log.txt")));
        card.tree.write("/mmc/mmca1/gone.txt", "x");
        LauncherWatch launcher;
        failACopy("gone.txt", card);
        QCOMPARE(launcher.documents(1), QStringList{"/tmp/exec_log.txt"});
        QCOMPARE(card.tree.read("/victim.txt"), QByteArray("keep me"));
        // The link has been replaced by a file of its own, which holds the failed copy's log.
        QVERIFY(!QFileInfo(card.tree.file("/tmp/exec_log.txt")).isSymLink());
        QVERIFY(card.tree.read("/tmp/exec_log.txt").contains("gone.txt"));
    }

    void anotherUsersLogIsReplaced()
    {
        Card_ card;
        card.tree.write("/tmp/exec_log.txt", "someone else's");
        if (::chown(hostOf(card.tree, "/tmp/exec_log.txt").constData(), 65534, 65534) != 0)
            QSKIP("only root can hand a file to another user");
        card.tree.write("/mmc/mmca1/gone.txt", "x");
        LauncherWatch launcher;
        failACopy("gone.txt", card);
        QCOMPARE(launcher.documents(1), QStringList{"/tmp/exec_log.txt"});
        QFileInfo log(card.tree.file("/tmp/exec_log.txt"));
        // The owner has changed to the user the test runs as, so the log was made anew and not
        // written into the other user's file.
        QCOMPARE(log.ownerId(), ::geteuid());
        QVERIFY(card.tree.read("/tmp/exec_log.txt").contains("gone.txt"));
    }

    void aLogThatCannotBeReplacedGoesPrivate()
    {
        Card_ card;
        // A folder with something in it stands at the log's path; neither unlinking nor renaming a
        // file over it can remove that.
        card.tree.write("/tmp/exec_log.txt/held", "a folder where the log should be");
        card.tree.write("/mmc/mmca1/gone.txt", "x");
        LauncherWatch launcher;
        failACopy("gone.txt", card);
        // The private folder carries the user's number: for user 1000 the log is
        // /tmp/exec_log.1000/exec_log.txt.
        const QString own = QStringLiteral("/tmp/exec_log.%1/exec_log.txt").arg(::geteuid());
        QCOMPARE(launcher.documents(1), QStringList{own});
        QVERIFY(card.tree.read(own).contains("gone.txt"));
        QCOMPARE(card.tree.read("/tmp/exec_log.txt/held"),
                 QByteArray("a folder where the log should be"));
    }

private:
    // Holds just the pointer, so it is made afresh for each look and shows the window's present
    // state. It needs an open window, which means openOn must have run.
    FilerScreen screen() const { return FilerScreen{window}; }

    // Opens the window and puts the cursor on the row showing name. The tree must be in place
    // before, since the row has to be there to be found. A failing QVERIFY returns from this
    // helper alone: the test is marked as failed, but its body goes on.
    void openOn(const QString &name)
    {
        window = openWindow();
        QVERIFY(screen().goTo(name));
    }

    // Checks the rows showing these names, in the check list.
    void checkRowsOf(const QList<QByteArray> &names)
    {
        for (int i = 0; i < screen().list()->count(); ++i) {
            // Rows are picked by the bytes of their names and not by the text shown, because two
            // names may look the same on the screen. The cast counts on the list holding EntryRow
            // items.
            const auto *row = static_cast<const EntryRow *>(screen().list()->item(i));
            if (!names.contains(row->name))
                continue;
            QVERIFY(press(Keys::move(screen().currentRow(), i)));
            QVERIFY(press({Keys::Select}));
        }
        // Catches a name that has no row, and a row that was checked before.
        QCOMPARE(screen().list()->getCheckedItems().size(), names.size());
    }

    // Makes a copy fail on purpose: marks the file, removes it behind the window's back, then
    // pastes. Create the LauncherWatch before calling this, or the request to open the log goes
    // unheard.
    void failACopy(const QString &name, Card_ &card)
    {
        openOn(name);
        QVERIFY(press(Keys::manage(Copy)));
        QVERIFY(QFile::remove(card.tree.file("/mmc/mmca1/" + name)));
        QVERIFY(screen().goTo("dest"));
        QVERIFY(
            press(QList<int>{Keys::Right} + Keys::menu(PasteHere) + QList<int>{Keys::SoftLeft}));
    }

    // A file gets its own name as contents, so "/mmc/mmca1/a b" holds "a b" and a snapshot line
    // shows which file a copy came from. A folder gets one file, "inner". mkdir is called directly
    // so that the name's bytes stay as given.
    static bool makeEntry(const FixtureTree &tree, const QByteArray &path, bool folder)
    {
        if (!folder)
            return makeFile(tree, path, path.mid(path.lastIndexOf('/') + 1));
        return ::mkdir(hostOf(tree, path).constData(), 0755) == 0 &&
               makeFile(tree, path + "/inner", "inner");
    }
    // The snapshot lines of an entry and what it holds.
    static QList<QByteArray> entryLines(const FixtureTree &tree, const QByteArray &entry)
    {
        QList<QByteArray> lines;
        for (const QByteArray &line : snapshot(tree)) {
            // The character after the path must be "=" or "/", so lines for "box" leave out an
            // entry called "box2".
            if (line.startsWith(entry + '=') || line.startsWith(entry + '/'))
                lines << line;
        }
        return lines;
    }

    // Set by openOn and deleted by cleanup; null in between.
    GUI *window = nullptr;
};

HANDSET_TEST_MAIN(ZApplication, TestFilerOperations)
#include "test_operations.moc"
