/*
 * Drives the removal, uninstall and JAR export code against a throwaway file tree and compares the
 * files left on disk byte for byte with what each case expects. Most tests build a tree from
 * fixture index lines and registry records, run one call with handset paths, then read the tree
 * back. Data functions supply the rows, and helpers at the top fill disks, plant obstacles at a
 * rewrite's old companion name and list the rewrites to try. Faults are real or injected: full
 * disks, a read-only folder, links, FIFOs and a stop before a chosen file operation. These have to
 * be in place before the call under test, and the ones later steps would trip over are lifted
 * before the test goes on.
 */
#include "appobj.h"
#include "corvid/catalogue.h"
#include "corvidfixture.h"
#include "fixturetree.h"
#include "fulldisk.h"
#include "handsettest.h"
#include "javastorage.h"
#include "platform/filereplace.h"
#include "platform/midletindex.h"
#include "platform/registryrecords.h"
#include "suiteremoval.h"

#include "platform/zconfig.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace CorvidFixture;

namespace
{
// Also the working folder of the folder deletion test, so that a relative name such as 00001 would
// really reach a suite there.
const char phoneStorage[] = "/mmc/movinand1/.system/java";
// Lies two levels below the storage, inside the suite folder 00001. Whether it still exists tells
// if that folder was deleted with its content.
const char phoneSuiteFile[] = "/mmc/movinand1/.system/java/00001/Files/MIDlet-1.png";
// The card counterpart of the phone suite's file; its folder name carries the same digits as
// cardId, so the two have to change together.
const char cardSuiteFile[] = "/mmc/mmca1/.system/java_310150123456789/00101/a";

// Keeps the order of the suites, so a comparison with an expected list checks the order of the
// catalogue as well as its names.
QList<QByteArray> suiteNames(const QList<appobj> &suites)
{
    QList<QByteArray> names;
    for (const appobj &suite : suites)
        names << suite.name;
    return names;
}
// Full disks over these handset folders of the tree, each with room bytes left; none when one
// could not be had.
using FullDisks = std::vector<std::unique_ptr<FullDisk>>;
// An empty result means failure, and whyNot is written only then. Callers test for emptiness and
// skip with that reason, so folders must name at least one folder: an empty list would look like a
// failure without a reason.
FullDisks fillUp(const FixtureTree &tree, const QStringList &folders, qint64 room, QString *whyNot)
{
    FullDisks disks;
    for (const QString &folder : folders) {
        disks.push_back(std::make_unique<FullDisk>(tree.file(folder), room));
        if (!disks.back()->isFull()) {
            *whyNot = disks.back()->whyNot();
            // Returning a fresh empty list destroys the local one, and with it the disks already
            // made for earlier folders, so the caller never goes on with only some of them.
            return {};
        }
    }
    return disks;
}

// The snapshots follow the order of the disks, so two lists taken from the same disks can be
// compared as wholes, before against after.
QList<FullDisk::Snapshot> snapshots(const FullDisks &disks)
{
    QList<FullDisk::Snapshot> all;
    for (const auto &disk : disks)
        all << disk->snapshot();
    return all;
}

// What a card or another program may have left at the name a rewrite once used for its
// companion (the file's name and ".tmp").
enum class Planted { LinkOutside, File, Fifo, Folder };

// The checks in here return from this helper alone, not from the test that called it. A failure is
// still recorded, but the caller's next lines run.
void plant(Planted kind, const QString &at, const QString &outsideFile)
{
    // Held in a variable because mkfifo gets a pointer into these bytes, which must live until the
    // call is over.
    const QByteArray name = QFile::encodeName(at);
    switch (kind) {
    case Planted::LinkOutside:
        QVERIFY(QFile::link(outsideFile, at));
        break;
    case Planted::File: {
        QFile file(at);
        // NewOnly makes the open fail if something already lies at the name, so the planted file
        // is certain to be this one. The 7 is the length of "planted", and isStillPlanted looks
        // for the same size.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write("planted") == 7);
        break;
    }
    case Planted::Fifo:
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        break;
    case Planted::Folder:
        QVERIFY(QDir().mkdir(at));
        break;
    }
}

// The planted entry is still there as it was.
bool isStillPlanted(Planted kind, const QString &at, const QString &outsideFile)
{
    struct stat st {
    };
    // lstat looks at the entry itself: stat would follow a planted link and report the file
    // outside. Neither call opens the entry, so a FIFO cannot block the check.
    if (::lstat(QFile::encodeName(at).constData(), &st) != 0)
        return false;
    switch (kind) {
    case Planted::LinkOutside:
        // Both conditions matter: the entry must still be a link, and it must still lead to the
        // same file. The target is compared as an absolute path, which is why outsideFile has to
        // be absolute too.
        return S_ISLNK(st.st_mode) && QFileInfo(at).symLinkTarget() == outsideFile;
    case Planted::File:
        // Size 7 is what plant wrote; a rewrite that had used this file for its new content would
        // normally leave another length.
        return S_ISREG(st.st_mode) && st.st_size == 7;
    case Planted::Fifo:
        return S_ISFIFO(st.st_mode);
    case Planted::Folder:
        return S_ISDIR(st.st_mode);
    }
    return false;
}

// One rewrite of a handset file as a program makes it, with the file's content before and after.
struct Rewrite {
    QString file;
    QByteArray before;
    QByteArray after;
    // Makes the rewrite with handset paths, so a fixture tree holding before at file has to exist
    // when it is called.
    std::function<void()> run;
};

// Rows of the companion test refer to these entries by position, and the list is built anew for
// the data function and for each row. Its order therefore has to be the same on each call.
QList<Rewrite> everyRewrite()
{
    // Serves both as the first line of the index before the rewrite and as the whole index after
    // it, so the surviving line is compared byte for byte.
    const QByteArray kept = indexLine("00001", "Keep", "/x");
    const QByteArray index = kept + indexLine("00002", "Gone", "/y");
    const QByteArray records = record("keep", "00001") + record("gone", "00002");
    const QByteArray cardHead = cardRegistryWith(cardId) + QByteArray("pad\n").repeated(11);
    const auto clear = [](int where) {
        // The closure copies the storage area, since it runs after clear has returned. cardId has
        // static storage and needs no capture.
        return [where] { SuiteRemoval::clearReg("00002", where, cardId); };
    };
    const QString settings = "/ezxlocal/download/appwrite/setup/kx_kestrel.cfg";
    return {{settings, "[Font]\nListFontSize = 12\n", "[Font]\nListFontSize = 16\n",
             [settings] {
                 ZConfig file(settings, false);
                 file.writeEntry("Font", "ListFontSize", 16);
                 // The flush is checked because it is the step that reports whether the changed
                 // entry was saved. The check leaves this closure only; the test then finds out
                 // from the file's content.
                 QVERIFY(file.flush());
             }},
            {phoneIndex, index, kept, clear(SuiteRemoval::Phone)},
            {installedDB, records, record("keep", "00001"), clear(SuiteRemoval::Phone)},
            {cardIndex, index, kept, clear(SuiteRemoval::Card)},
            {cardRegistry, cardHead + records, cardHead + record("keep", "00001"),
             clear(SuiteRemoval::Card)},
            {"/mmc/movinand1/Programs/J/Chess.jar", "PK older copy", "PK chess", [] {
                 // The JAR itself is not part of this entry: the test that runs it must put "PK
                 // chess" at the card path, and the copy is expected to hold exactly that. The
                 // double slash is the form in which recordOf gives card JAR paths.
                 QVERIFY(
                     SuiteRemoval::exportJar("/mmc/mmca1/.system/java_310150123456789//Chess.jar"));
             }}};
}
} // namespace

// Taking suites off the index and the registry, the folder guard, and the JAR export.
class TestSuiteRemoval : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void removesOnlyTheSuitesIndexLines_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QByteArray>("kept");
        // The numbers 00123, 00012 and 00120 share digits, so a comparison of fewer than five
        // characters, or a search anywhere in the line, would take the wrong line.
        const QByteArray a = "00123||Go||A||1||/x/1||Go\n";
        const QByteArray b = "00012||Chess||A||1||/x/2||Chess\n";
        const QByteArray c = "00120||Draughts||A||1||/x/3||D\n";
        // The text 00012|| starts at offset 307 of this line: 7 characters of "00777||" and 300 of
        // filler. Code that read lines in pieces or searched beyond the first field could mistake
        // it for a line of suite 00012.
        const QByteArray longLine = "00777||" + QByteArray(300, 'n') + "00012||tail\n";
        QTest::newRow("00012 beside 00123 and 00120") << a + b + c << QByteArray("00012") << a + c;
        // Duplicates are removed together: b, a, b becomes a, not a followed by the second b.
        QTest::newRow("two lines with one number") << b + a + b << QByteArray("00012") << a;
        // The blank line in the middle has an empty number field, so a plain comparison with the
        // empty number would drop it. It has to stay, line end included.
        QTest::newRow("an empty number matches no line")
            << a + "\n" + b << QByteArray() << a + "\n" + b;
        // The third line's first field equals the number 0001 exactly, and still nothing goes: a
        // number that is not five characters long removes no line.
        QTest::newRow("a four-character number matches no line")
            << a + b + "0001||short||A||1||/x||S\n"
            << QByteArray("0001") << a + b + "0001||short||A||1||/x||S\n";
        QTest::newRow("a line over 255 characters stays whole")
            << longLine + b + a << QByteArray("00012") << longLine + a;
        // The cut takes "00012||Chess" up to the end of the data. The line end before it belongs
        // to the first line and stays.
        QTest::newRow("a last line without its line end")
            << a + "00012||Chess" << QByteArray("00012") << a;
        QTest::newRow("the last suite leaves no line") << b << QByteArray("00012") << QByteArray();
    }
    void removesOnlyTheSuitesIndexLines()
    {
        QFETCH(QByteArray, index);
        QFETCH(QByteArray, number);
        QFETCH(QByteArray, kept);
        // The function works on bytes passed in and returned, so these rows need no file tree.
        QCOMPARE(SuiteRemoval::indexWithout(index, number), kept);
    }

    // Each row removes number 00002, which is fixed in the test below, so the rows carry only the
    // content before and after.
    void removesOnlyTheSuitesRecords_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray first = record("first", "00001");
        const QByteArray second = record("second", "00002");
        const QByteArray third = record("third", "00003");
        QTest::newRow("three records losing the second") << first + second + third << first + third;
        // The tail has two lines, fewer than the 23 of a record, and its number stands on the
        // second line instead of the tenth. The whole second record goes, while the tail survives
        // although it names the same number.
        QTest::newRow("a tail that is not a whole record stays")
            << first + second + "orphan line\nMIDletNo=00002\n"
            << first + "orphan line\nMIDletNo=00002\n";
        QTest::newRow("a record of another number stays") << first + third << first + third;
        // A carriage return comes after the number, so characters 10 to 14 of the tenth line are
        // still 00001. The kept record must come back with its carriage returns rather than with
        // normalised line ends.
        QTest::newRow("crlf lines stay byte for byte")
            << QByteArray(first).replace("\n", "\r\n") + second
            << QByteArray(first).replace("\n", "\r\n");
    }
    void removesOnlyTheSuitesRecords()
    {
        QFETCH(QByteArray, registry);
        QFETCH(QByteArray, kept);
        QCOMPARE(SuiteRemoval::registryWithout(registry, "00002"), kept);
    }

    // A row names the two files that may change. The test expects old content in the others, so a
    // row with two empty names means that nothing changes.
    void rewritesOnlyTheSuitesStorageArea_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("changedIndex");
        QTest::addColumn<QString>("changedRegistry");
        QTest::newRow("phone") << int(SuiteRemoval::Phone) << QString(phoneIndex)
                               << QString(installedDB);
        QTest::newRow("card") << int(SuiteRemoval::Card) << QString(cardIndex)
                              << QString(cardRegistry);
        // The value 2 is used as one that selects neither area. The empty names equal none of the
        // four paths, so each comparison in the test falls back to the old content.
        QTest::newRow("neither") << 2 << QString() << QString();
    }
    void rewritesOnlyTheSuitesStorageArea()
    {
        QFETCH(int, where);
        QFETCH(QString, changedIndex);
        QFETCH(QString, changedRegistry);
        const QByteArray index =
            indexLine("00001", "Keep", "/x") + indexLine("00002", "Gone", "/y");
        const QByteArray records = record("keep", "00001") + record("gone", "00002");
        // CardRegistry's card id lies in its first record.
        const QByteArray cardHead = cardRegistryWith(cardId) + QByteArray("pad\n").repeated(11);
        // Both areas hold a suite 00002. A removal that touched the wrong area would therefore
        // find something to take out and show up in the comparisons.
        FixtureTree tree({{phoneIndex, index},
                          {installedDB, records},
                          {cardIndex, index},
                          {cardRegistry, cardHead + records}});
        ::chmod(QFile::encodeName(tree.file(installedDB)).constData(), 0640);

        SuiteRemoval::clearReg("00002", where, cardId);

        const QByteArray keptIndex = indexLine("00001", "Keep", "/x");
        // The expected content is chosen per file: with changedIndex equal to phoneIndex the line
        // of 00002 is gone, in any other row the index must be exactly as it was built.
        QCOMPARE(tree.read(phoneIndex), changedIndex == phoneIndex ? keptIndex : index);
        QCOMPARE(tree.read(cardIndex), changedIndex == cardIndex ? keptIndex : index);
        QCOMPARE(tree.read(installedDB),
                 changedRegistry == installedDB ? record("keep", "00001") : records);
        QCOMPARE(tree.read(cardRegistry), changedRegistry == cardRegistry
                                              ? cardHead + record("keep", "00001")
                                              : cardHead + records);
        struct stat status {
        };
        QCOMPARE(::stat(QFile::encodeName(tree.file(installedDB)).constData(), &status), 0);
        // The mode was set to 0640 before the removal. In the phone row the file has been
        // rewritten since, so this shows that the replacement took over the permissions of the old
        // file; the mask drops the file type bits.
        QCOMPARE(status.st_mode & 0777, 0640u);
        QVERIFY(!QFileInfo::exists(tree.file(QString(installedDB) + ".tmp")));
        QVERIFY(!QFileInfo::exists(tree.file(QString(phoneIndex) + ".tmp")));
    }

    // The rewrite ended at each of its file operations in turn, as by a crash: each file
    // holds its old content or its new one, whole.
    void aCrashAtAnyStepLeavesOldOrNewContent()
    {
        // Three suites with the middle one removed: the new content is then not a mere beginning
        // of the old, so a file cut short matches neither of the two allowed contents.
        const QByteArray index = indexLine("00001", "A", "/x") + indexLine("00002", "B", "/y") +
                                 indexLine("00003", "C", "/z");
        const QByteArray newIndex = indexLine("00001", "A", "/x") + indexLine("00003", "C", "/z");
        const QByteArray registry =
            record("a", "00001") + record("b", "00002") + record("c", "00003");
        const QByteArray newRegistry = record("a", "00001") + record("c", "00003");
        int stop = 1;
        // Has no upper limit of its own: it ends at the first stop number beyond the operations
        // the removal makes. If the removal made six, stops 1 to 6 would interrupt it and stop 7
        // would let it finish.
        for (;; ++stop) {
            // A new tree for each stop, since the run before may have left one file changed and
            // the other not.
            FixtureTree tree({{phoneIndex, index}, {installedDB, registry}});
            FileReplace::stopBeforeOperation(stop);
            SuiteRemoval::clearReg("00002", SuiteRemoval::Phone, {});
            // Read before the stop is reset in the next line, while it still speaks of the removal
            // just made.
            const bool stopped = FileReplace::stopped();
            // The stop outlives the call, so it is taken back before the checks. A check that
            // fails returns from the test at once and would otherwise leave the stop set for the
            // tests after it.
            FileReplace::stopBeforeOperation(0);
            const QByteArray nowIndex = tree.read(phoneIndex);
            const QByteArray nowRegistry = tree.read(installedDB);
            // Index and registry are judged separately. A stop between the two files may leave a
            // new index beside an old registry, which is allowed; a mixture or a cut within one
            // file is not.
            QVERIFY2(nowIndex == index || nowIndex == newIndex, qPrintable(QString::number(stop)));
            QVERIFY2(nowRegistry == registry || nowRegistry == newRegistry,
                     qPrintable(QString::number(stop)));
            if (!stopped) {
                // Nothing was interrupted this time, so old content is no longer accepted: both
                // files must be the new ones.
                QCOMPARE(nowIndex, newIndex);
                QCOMPARE(nowRegistry, newRegistry);
                break;
            }
        }
        // Two files with three operations each make 6, so the first run to go through must have a
        // stop of at least 7. A smaller number would mean that steps were not counted and the loop
        // had tried too little.
        QVERIFY2(stop > 6, "the rewrite has a write, a flush and a rename per file");
    }

    // Links: whatever lies at a rewrite's old companion name is left alone, never written
    // through or renamed over the file, and the rewrite goes through as if it were not there.
    void aRewriteIgnoresWhatLiesAtItsCompanionsName_data()
    {
        // Six rewrites and four kinds of entry give 24 rows. A row holds two positions rather than
        // the objects themselves, and the test looks both up again.
        QTest::addColumn<int>("rewrite");
        QTest::addColumn<int>("planted");
        const QList<Rewrite> rewrites = everyRewrite();
        // These names stand in the order of the Planted values, because the position in this list
        // is cast to Planted by the test. Reordering one without the other would give rows
        // misleading names.
        const QStringList kinds{"a link to a file outside", "a file", "a FIFO", "a folder"};
        for (int r = 0; r < rewrites.size(); ++r) {
            for (int kind = 0; kind < kinds.size(); ++kind)
                QTest::addRow("%s, %s", qPrintable(QFileInfo(rewrites[r].file).fileName()),
                              qPrintable(kinds[kind]))
                    << r << kind;
        }
    }
    void aRewriteIgnoresWhatLiesAtItsCompanionsName()
    {
        QFETCH(int, rewrite);
        QFETCH(int, planted);
        const Rewrite work = everyRewrite().at(rewrite);
        const auto kind = Planted(planted);
        // Lies apart from the fixture tree, so that a link to it really leaves the handset's
        // files.
        QTemporaryDir outside;
        const QString outsideFile = outside.filePath("precious");
        // Creates the file empty. The size of 0 checked at the end then shows that nothing was
        // written through a planted link.
        QVERIFY(QFile(outsideFile).open(QIODevice::WriteOnly));
        // The card JAR is there for the export rewrite; the other rewrites neither need it nor
        // have it in the folder listed at the end.
        FixtureTree tree({{work.file, work.before},
                          {"/mmc/mmca1/.system/java_310150123456789/Chess.jar", "PK chess"}});
        const QString companion = tree.file(work.file) + ".tmp";
        plant(kind, companion, outsideFile);

        work.run();

        QCOMPARE(tree.read(work.file), work.after);
        // Reading the content alone would not notice a link, since a read follows it. This catches
        // a planted link that was renamed over the file.
        QVERIFY(!QFileInfo(tree.file(work.file)).isSymLink());
        QVERIFY(isStillPlanted(kind, companion, outsideFile));
        QCOMPARE(QFileInfo(outsideFile).size(), 0);
        const QString name = QFileInfo(work.file).fileName();
        // The folder must hold exactly the file and the planted entry. A companion left under some
        // other name would appear as a third one; Hidden lists names that start with a dot, and
        // System lists FIFOs and broken links.
        QCOMPARE(
            QDir(QFileInfo(tree.file(work.file)).path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name),
            (QStringList{name, name + ".tmp"}));
    }

    // Links: an export reads no JAR through a link and writes no copy through one; neither
    // end may lie outside the handset.
    void anExportFollowsNoLinks_data()
    {
        // linkTo starts with "outside:" or "handset:", which tells where the rest of the path
        // begins. Both prefixes are 8 characters long, and the test relies on that when it cuts
        // them off.
        QTest::addColumn<QString>("linkAt");
        QTest::addColumn<QString>("linkTo");
        QTest::addColumn<bool>("exported");
        const QString jar = "/mmc/mmca1/.system/java_310150123456789/Chess.jar";
        const QString copy = "/mmc/movinand1/Programs/J/Chess.jar";
        QTest::newRow("a JAR that is a link outside") << jar << "outside:precious.jar" << false;
        QTest::newRow("a JAR that is a link inside the handset")
            << jar << "handset:/mmc/movinand1/.system/java/Snake.jar" << false;
        QTest::newRow("a card storage that is a link outside")
            << "/mmc/mmca1/.system/java_310150123456789"
            << "outside:" << false;
        QTest::newRow("an export folder that is a link outside") << "/mmc/movinand1/Programs/J"
                                                                 << "outside:" << false;
        // A link in place of the copy does not stop the export: the link itself is replaced by a
        // regular file, and its target keeps its content. The next row asks the same of a target
        // within the handset.
        QTest::newRow("a copy that is a link to a file outside")
            << copy << "outside:precious.jar" << true;
        QTest::newRow("a copy that is a link to a file of the handset")
            << copy << "handset:/mmc/movinand1/.system/java/Snake.jar" << true;
    }
    void anExportFollowsNoLinks()
    {
        QFETCH(QString, linkAt);
        QFETCH(QString, linkTo);
        QFETCH(bool, exported);
        QTemporaryDir outside;
        const QByteArray precious = "PK outside, untouched";
        QFile outsideJar(outside.filePath("precious.jar"));
        QVERIFY(outsideJar.open(QIODevice::WriteOnly) && outsideJar.write(precious) > 0);
        outsideJar.close();
        // The second file has the name of the exported JAR. With the card storage linked here, an
        // export that followed the link would find a JAR to read; with the export folder linked
        // here, it would overwrite this one.
        QVERIFY(QFile::copy(outsideJar.fileName(), outside.filePath("Chess.jar")));
        FixtureTree tree({{"/mmc/movinand1/.system/java/Snake.jar", "PK snake"},
                          {"/mmc/mmca1/.system/java_310150123456789/Chess.jar", "PK chess"},
                          {"/mmc/movinand1/Programs/J/", {}}});
        // Clears the place for the link. remove takes a file, removeRecursively a folder, and the
        // latter also returns true when nothing is there, as with a copy not yet made.
        QVERIFY(QFile::remove(tree.file(linkAt)) || QDir(tree.file(linkAt)).removeRecursively());
        const QString target = linkTo.startsWith("outside:") ? outside.filePath(linkTo.mid(8))
                                                             : tree.file(linkTo.mid(8));
        // cleanPath drops the slash left at the end when nothing follows the prefix, so the link
        // names the folder itself.
        QVERIFY(QFile::link(QDir::cleanPath(target), tree.file(linkAt)));

        QCOMPARE(SuiteRemoval::exportJar("/mmc/mmca1/.system/java_310150123456789//Chess.jar"),
                 exported);

        const QString copy = tree.file("/mmc/movinand1/Programs/J/Chess.jar");
        if (exported) {
            QVERIFY(!QFileInfo(copy).isSymLink());
            QCOMPARE(tree.read("/mmc/movinand1/Programs/J/Chess.jar"), QByteArray("PK chess"));
        } else if (!linkAt.endsWith("/J")) {
            // Not asked when the export folder is the link: the copy's path then leads to the
            // Chess.jar placed outside, which exists in any case. That row is covered by the
            // checks of the outside files below.
            QVERIFY(!QFileInfo::exists(copy));
        }
        // Snake.jar is the target of the links within the handset. Other content here would mean
        // that the export had written through one.
        QCOMPARE(tree.read("/mmc/movinand1/.system/java/Snake.jar"), QByteArray("PK snake"));
        QStringList outsideFiles{"Chess.jar", "precious.jar"};
        // An exact list, so a new file outside, such as a companion, fails the test as surely as a
        // missing one. Their content is compared next.
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), outsideFiles);
        for (const QString &file : outsideFiles) {
            QFile f(outside.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), precious);
        }
    }

    // A row gives the CardRegistry content and the place of the index in the tree; the id read
    // from the first decides whether the second is found.
    void readsTheCardCatalogueOnlyFromASafeCardId_data()
    {
        QTest::addColumn<QByteArray>("cardRegistryText");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QList<QByteArray>>("names");
        const QByteArray lines = indexLine("00101", "Chess", "/mmc/mmca1/.system/java_1/00101") +
                                 indexLine("00102", "Шахматы", "/mmc/mmca1/.system/java_1/00102");
        QTest::newRow("twelve lines") << cardRegistryWith("310150123456789") << QString(cardIndex)
                                      << QList<QByteArray>{"Chess", "Шахматы"};
        // There is no twelfth line, so the id comes from the last one: after the 7 characters of
        // "CardId=" the 15 digits are characters 8 to 22, and they select the folder
        // java_123456789012345.
        QTest::newRow("a short CardRegistry: its last line")
            << QByteArray("a\nCardId=123456789012345\n")
            << QString("/mmc/mmca1/.system/java_123456789012345/JAMInfo/index")
            << QList<QByteArray>{"Chess", "Шахматы"};
        // An empty id is not refused: the folder name is then just java_, and its index is read
        // like any other.
        QTest::newRow("an empty CardRegistry: an empty id")
            << QByteArray() << QString("/mmc/mmca1/.system/java_/JAMInfo/index")
            << QList<QByteArray>{"Chess", "Шахматы"};
        QTest::newRow("an id leading out of the card")
            << cardRegistryWith("/../../../movinand") << QString("/mmc/movinand/JAMInfo/index")
            << QList<QByteArray>{};
        // The folder java_.. is an ordinary name and its index does exist in the tree, so the
        // empty list comes from the id being refused, not from a missing file.
        QTest::newRow("an id of two dots")
            << cardRegistryWith("..") << QString("/mmc/mmca1/.system/java_../JAMInfo/index")
            << QList<QByteArray>{};
    }
    void readsTheCardCatalogueOnlyFromASafeCardId()
    {
        QFETCH(QByteArray, cardRegistryText);
        QFETCH(QString, index);
        QFETCH(QList<QByteArray>, names);
        FixtureTree tree(
            {{cardRegistry, cardRegistryText},
             {index, indexLine("00101", "Chess", "/mmc/mmca1/.system/java_1/00101") +
                         indexLine("00102", "Шахматы", "/mmc/mmca1/.system/java_1/00102")}});
        const QByteArray id = Registries::readCardId();
        // The id goes from one call to the other unchanged, so the rows cover the reading of the
        // registry and the judging of the id together.
        QCOMPARE(suiteNames(Catalogue::readCardSuites(id).suites), names);
    }

    void recordsCarryTheirFieldsAndJarPath_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("onCard");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("jarPath");
        // The JAR path is built from the storage folder and the JAR field; the suite's own folder,
        // here ending in /42, plays no part in it. Card paths get a second slash, phone paths do
        // not.
        QTest::newRow("a card suite: two slashes")
            << indexLine("00042", "Game", "/mmc/mmca1/.system/java_310150123456789/42") << true
            << QByteArray("00042") << QByteArray("Game")
            << QByteArray("/mmc/mmca1/.system/java_310150123456789//Game.jar");
        QTest::newRow("a phone suite")
            << indexLine("00001", "Snake", "/mmc/movinand1/.system/java/1", "Snake") << false
            << QByteArray("00001") << QByteArray("Snake")
            << QByteArray("/mmc/movinand1/.system/java/Snake.jar");
        // A line without fields still gives a record. Its JAR name is empty, which leaves just
        // ".jar" after the phone storage folder.
        QTest::newRow("an empty line") << QByteArray("\n") << false << QByteArray() << QByteArray()
                                       << QByteArray("/mmc/movinand1/.system/java/.jar");
        // An empty path marks a suite whose JAR cannot be exported. The id and the name are filled
        // in all the same, so the suite can still be listed.
        QTest::newRow("a JAR name with a slash cannot be exported")
            << indexLine("00001", "S", "/x", "../../../etc/passwd") << false << QByteArray("00001")
            << QByteArray("S") << QByteArray();
        QTest::newRow("a JAR name of two dots cannot be exported")
            << indexLine("00001", "S", "/x", "..") << true << QByteArray("00001") << QByteArray("S")
            << QByteArray();
        // The length of 10 has to be given: without it the byte array would end at the NUL, and
        // the row would test the plain name Snake.
        QTest::newRow("a JAR name with a NUL byte cannot be exported")
            << indexLine("00001", "S", "/x", QByteArray("Snake\0evil", 10)) << false
            << QByteArray("00001") << QByteArray("S") << QByteArray();
        // The storage folder with its slash takes 28 characters and ".jar" takes 4, so 300 more
        // make 332, over the 319 that the next row shows to fit. The path is dropped as a whole
        // rather than cut to another file's name.
        QTest::newRow("a JAR path longer than its field cannot be exported")
            << indexLine("00001", "S", "/x", QByteArray(300, 'j')) << false << QByteArray("00001")
            << QByteArray("S") << QByteArray();
        // 319 - 32 is 287 characters of name; with the 32 around it the path is exactly 319 long.
        // One more character should already empty it.
        QTest::newRow("a JAR path that just fits")
            << indexLine("00001", "S", "/x", QByteArray(319 - 32, 'j')) << false
            << QByteArray("00001") << QByteArray("S")
            << "/mmc/movinand1/.system/java/" + QByteArray(319 - 32, 'j') + ".jar";
        QTest::newRow("a long number keeps five characters")
            << indexLine("0001234", "S", "/x") << false << QByteArray("00012") << QByteArray("S")
            << QByteArray("/mmc/movinand1/.system/java/Game.jar");
        // 63 bytes hold 31 two-byte letters; the 32nd is not cut in half.
        QTest::newRow("a long Cyrillic name cut at a whole letter")
            << indexLine("00001", QString(40, QChar(0x416)).toUtf8(), "/x") << false
            << QByteArray("00001") << QString(31, QChar(0x416)).toUtf8()
            << QByteArray("/mmc/movinand1/.system/java/Game.jar");
        // Each character takes three bytes, so 21 of them fill the 63 bytes exactly and the other
        // 9 are left out whole.
        QTest::newRow("a long Chinese name cut at a whole character")
            << indexLine("00001", QString(30, QChar(0x68CB)).toUtf8(), "/x") << false
            << QByteArray("00001") << QString(21, QChar(0x68CB)).toUtf8()
            << QByteArray("/mmc/movinand1/.system/java/Game.jar");
    }
    void recordsCarryTheirFieldsAndJarPath()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, onCard);
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, jarPath);
        // Works from the line alone, without a tree. cardId is passed for phone suites too, whose
        // paths do not contain it.
        const appobj suite = Catalogue::recordOf(line, onCard, cardId);
        QCOMPARE(suite.id, id);
        QCOMPARE(suite.name, name);
        QCOMPARE(suite.jarPath, jarPath);
    }

    // Canaries next to, above and behind a link from a suite's folder survive every folder
    // field; only a suite folder itself goes.
    void deletesOnlyASuiteFolderInsideJavaStorage_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<bool>("deleted");
        // Every row's folder is the phone suite's unless it names the card suite.
        QTest::newRow("the suite's folder")
            << QByteArray("/mmc/movinand1/.system/java/00001") << true;
        // This path leads to the phone storage through the link the test makes under mystuff, so
        // the folder counts as the suite's own although its spelling differs.
        QTest::newRow("the suite's folder through the task manager's path")
            << QByteArray("/ezxlocal/download/mystuff/.system/java/00001") << true;
        QTest::newRow("a card suite's folder")
            << QByteArray("/mmc/mmca1/.system/java_310150123456789/00101") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("the root") << QByteArray("/") << false;
        // The test makes the phone storage its working folder, so this name would reach the real
        // suite folder if relative names were resolved.
        QTest::newRow("a relative name") << QByteArray("00001") << false;
        QTest::newRow("a dot") << QByteArray(".") << false;
        QTest::newRow("the storage itself") << QByteArray(phoneStorage) << false;
        QTest::newRow("the storage with a slash")
            << QByteArray("/mmc/movinand1/.system/java/") << false;
        QTest::newRow("the storage through its link")
            << QByteArray("/ezxlocal/download/mystuff/.system/java") << false;
        QTest::newRow("a dot-dot step")
            << QByteArray("/mmc/movinand1/.system/java/00001/..") << false;
        // Leads to the very folder of the first row, yet is refused: a path with a dot step is not
        // tidied up and then accepted.
        QTest::newRow("a dot step") << QByteArray("/mmc/movinand1/.system/java/./00001") << false;
        QTest::newRow("above the storage") << QByteArray("/mmc/movinand1/.system") << false;
        QTest::newRow("JAMInfo") << QByteArray("/mmc/movinand1/.system/java/JAMInfo") << false;
        // The index lies two levels down, at nest/deep/JAMInfo, so looking only at the direct
        // children of nest would not be enough to spare it.
        QTest::newRow("a folder holding JAMInfo deeper down")
            << QByteArray("/mmc/movinand1/.system/java/nest") << false;
        QTest::newRow("the card's Java folder with CardRegistry")
            << QByteArray("/mmc/mmca1/.system/java") << false;
        QTest::newRow("a link from the storage to outside")
            << QByteArray("/mmc/movinand1/.system/java/away") << false;
        // The folder has the shape of a suite folder, but its storage belongs to id 999 while the
        // test passes cardId.
        QTest::newRow("the card storage of another card id")
            << QByteArray("/mmc/mmca1/.system/java_999/00101") << false;
        QTest::newRow("outside every storage") << QByteArray("/mmc/mmca1/Documents") << false;
    }
    void deletesOnlyASuiteFolderInsideJavaStorage()
    {
        QFETCH(QByteArray, folder);
        QFETCH(bool, deleted);
        // Each canary stands for one way a deletion could reach too far: beside the suite, above
        // the storage, in another storage or behind a link. A path ending in a slash makes an
        // empty folder, needed here to hold a link.
        FixtureTree tree({{"/mmc/movinand1/.system/java/JAMInfo/index", "x\n"},
                          {phoneSuiteFile, "png"},
                          {"/mmc/movinand1/.system/java/canary", "next to"},
                          {"/mmc/movinand1/.system/canary", "above"},
                          {"/mmc/movinand1/.system/java/nest/deep/JAMInfo/index", "nested"},
                          {"/mmc/mmca1/.system/java/CardRegistry", cardRegistryWith(cardId)},
                          {cardSuiteFile, "card suite"},
                          {"/mmc/mmca1/.system/java_999/00101/a", "other card"},
                          {"/mmc/mmca1/Documents/canary", "documents"},
                          {"/outside/canary", "behind a link"},
                          {"/ezxlocal/download/mystuff/.system/", {}}});
        // Lies inside the folder that gets deleted. The deletion must take away the link and leave
        // what it points to, which /outside/canary shows.
        QVERIFY(QFile::link(tree.file("/outside"),
                            tree.file("/mmc/movinand1/.system/java/00001/link")));
        QVERIFY(QFile::link(tree.file("/outside"), tree.file("/mmc/movinand1/.system/java/away")));
        // The target is relative: four steps up from the .system folder that holds the link come
        // to the root of the tree, so it stays within the tree wherever that lies.
        QVERIFY(QFile::link("../../../../mmc/movinand1/.system/java",
                            tree.file("/ezxlocal/download/mystuff/.system/java")));
        // Gives relative names and "." something real to hit; from another working folder those
        // rows would pass without showing anything.
        QDir::setCurrent(tree.file(phoneStorage));

        // The storage area is derived from the folder itself here, whereas an uninstall is told
        // the area by its caller.
        JavaStorage::removeSuiteFolder(folder, Registries::isCardFolder(folder), cardId, {});

        // Picks the file to watch. For the row with java_999/00101 this is the suite of the right
        // card, which must survive as well; the other card's file is among the survivors.
        const QString suite =
            folder.contains("00101") ? QString(cardSuiteFile) : QString(phoneSuiteFile);
        QCOMPARE(QFileInfo::exists(tree.file(suite)), !deleted);
        const QStringList survivors{"/mmc/movinand1/.system/java/canary",
                                    "/mmc/movinand1/.system/canary",
                                    "/outside/canary",
                                    "/mmc/movinand1/.system/java/JAMInfo/index",
                                    "/mmc/movinand1/.system/java/nest/deep/JAMInfo/index",
                                    "/mmc/mmca1/.system/java/CardRegistry",
                                    "/mmc/mmca1/.system/java_999/00101/a",
                                    "/mmc/mmca1/Documents/canary"};
        for (const QString &survivor : survivors)
            QVERIFY2(QFileInfo::exists(tree.file(survivor)), qPrintable(survivor));
        // Moves out of the tree before the tree goes at the end of the function, so the tests
        // after this one do not start in a deleted folder.
        QDir::setCurrent(QDir::tempPath());
    }

    // Folders: a suite's folder goes only when it is that suite's own in the storage area of its
    // index; the index line and record go in every case, and every other suite keeps its files.
    void anUninstallDeletesOnlyTheSuitesOwnFolder_data()
    {
        // where is the area whose index holds the line of suite 00666, and folder is what that
        // line claims as its folder. A row where the two disagree must not delete anything.
        QTest::addColumn<int>("where");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<bool>("deleted");
        const QByteArray phone = "/mmc/movinand1/.system/java/DownloadApps";
        const QByteArray card = "/mmc/mmca1/.system/java_310150123456789/DownloadApps";
        const int onCard = SuiteRemoval::Card;
        const int onPhone = SuiteRemoval::Phone;
        QTest::newRow("a card suite's own folder") << onCard << card + "/MIDlet00666" << true;
        QTest::newRow("a phone suite's own folder") << onPhone << phone + "/MIDlet00666" << true;
        QTest::newRow("a card line naming the phone's shared folder") << onCard << phone << false;
        QTest::newRow("a card line naming a phone suite's folder")
            << onCard << phone + "/MIDlet00001" << false;
        // No other suite uses this folder. It is kept solely because the suite is on the card and
        // the folder is in phone storage.
        QTest::newRow("a card line naming a folder in phone storage")
            << onCard << phone + "/MIDlet00666" << false;
        QTest::newRow("a phone line naming a folder on the card")
            << onPhone << card + "/MIDlet00666" << false;
        QTest::newRow("a card line naming the card's shared folder") << onCard << card << false;
        QTest::newRow("a card line naming the card's Java folder")
            << onCard << QByteArray("/mmc/mmca1/.system/java") << false;
        QTest::newRow("a folder another line names") << onCard << card + "/MIDlet00101" << false;
        // Comparing the two paths as text would find no match with the line of suite 00002. They
        // meet only once the link under mystuff is resolved.
        QTest::newRow("a folder another line names through the other path")
            << onPhone
            << QByteArray("/ezxlocal/download/mystuff/.system/java/DownloadApps/"
                          "MIDlet00002")
            << false;
        // Equal to no other line's folder, but deleting it would take files from suite 00001, so
        // being inside another suite's folder counts too.
        QTest::newRow("a folder inside another suite's folder")
            << onPhone << phone + "/MIDlet00001/Files" << false;
        QTest::newRow("the phone's shared folder") << onPhone << phone << false;
    }
    void anUninstallDeletesOnlyTheSuitesOwnFolder()
    {
        QFETCH(int, where);
        QFETCH(QByteArray, folder);
        QFETCH(bool, deleted);
        // One digit is still missing and is added below: "1" makes MIDlet00001 here and
        // MIDlet00101 on the card.
        const QString phone = "/mmc/movinand1/.system/java/DownloadApps/MIDlet0000";
        const QString card = "/mmc/mmca1/.system/java_310150123456789/DownloadApps/MIDlet0010";
        const QByteArray phoneLines = indexLine("00001", "A", (phone + "1").toUtf8()) +
                                      indexLine("00002", "B", (phone + "2").toUtf8());
        const QByteArray cardLines = indexLine("00101", "C", (card + "1").toUtf8()) +
                                     indexLine("00102", "D", (card + "2").toUtf8());
        const QByteArray phoneRecords = record("a", "00001") + record("b", "00002");
        const QByteArray cardRecords = cardRegistryWith(cardId) + QByteArray("pad\n").repeated(11) +
                                       record("c", "00101") + record("d", "00102");
        const QByteArray evilLine = indexLine("00666", "Evil", folder);
        const QByteArray evilRecord = record("evil", "00666");
        const bool onCard = where == SuiteRemoval::Card;
        // The extra line and record go at the end of one area's files only. After the uninstall
        // both areas must therefore equal the plain lines and records again.
        FixtureTree tree({{phoneIndex, onCard ? phoneLines : phoneLines + evilLine},
                          {installedDB, onCard ? phoneRecords : phoneRecords + evilRecord},
                          {cardIndex, onCard ? cardLines + evilLine : cardLines},
                          {cardRegistry, onCard ? cardRecords + evilRecord : cardRecords},
                          {"/ezxlocal/download/mystuff/.system/", {}}});
        QVERIFY(QFile::link("../../../../mmc/movinand1/.system/java",
                            tree.file("/ezxlocal/download/mystuff/.system/java")));
        QStringList others;
        for (const QString &suite : {phone + "1", phone + "2", card + "1", card + "2"}) {
            others << suite + "/Files/MIDlet-1.png";
            tree.write(others.last(), "png");
        }
        // Puts a file into the claimed folder whatever it is, shared or another suite's, so that
        // each row has something to lose. It comes after the link is made, because one row's path
        // leads through it.
        tree.write(QString::fromUtf8(folder) + "/Files/evil.png", "evil");

        const SuiteRemoval::Uninstalled done =
            SuiteRemoval::uninstall("00666", folder, where, cardId);

        // A folder that was left alone is not an error: the uninstall as a whole succeeds in the
        // rows that keep the folder too.
        QVERIFY(done.ok());
        // The folder result may be absent. Failed takes its place then, a value no row expects, so
        // an uninstall that never got to the folder fails this comparison.
        QCOMPARE(done.folder.value_or(JavaStorage::FolderRemoval::Failed),
                 deleted ? JavaStorage::FolderRemoval::Removed
                         : JavaStorage::FolderRemoval::NotTheSuites);
        QCOMPARE(done.registries.index, SuiteRemoval::Change::Done);
        QCOMPARE(done.registries.registry, SuiteRemoval::Change::Done);
        QCOMPARE(QFileInfo::exists(tree.file(QString::fromUtf8(folder) + "/Files/evil.png")),
                 !deleted);
        for (const QString &other : std::as_const(others))
            QVERIFY2(QFileInfo::exists(tree.file(other)), qPrintable(other));
        QCOMPARE(tree.read(phoneIndex), phoneLines);
        QCOMPARE(tree.read(installedDB), phoneRecords);
        QCOMPARE(tree.read(cardIndex), cardLines);
        QCOMPARE(tree.read(cardRegistry), cardRecords);
    }

    void exportsTheJarWholeAndReplacesAnOlderCopy()
    {
        // The older copy is longer than the new JAR, 21 bytes against 10. Writing over it in place
        // without cutting it would leave old bytes at the end, which the comparison below would
        // show.
        FixtureTree tree({{"/mmc/mmca1/.system/java_310150123456789/Chess.jar", "PK new jar"},
                          {"/mmc/movinand1/Programs/J/Chess.jar", "PK older copy, longer"}});
        QVERIFY(SuiteRemoval::exportJar("/mmc/mmca1/.system/java_310150123456789//Chess.jar"));
        QCOMPARE(tree.read("/mmc/movinand1/Programs/J/Chess.jar"), QByteArray("PK new jar"));
        QVERIFY(!QFileInfo::exists(tree.file("/mmc/movinand1/Programs/J/Chess.jar.tmp")));
    }

    // A full disk under the index and the registry, or one with room for only part of the new
    // files: both stay as they were, byte for byte, with no companion beside them; with room
    // again the same removal goes through.
    void aFullDiskLeavesIndexAndRegistryAsTheyWere_data()
    {
        // room is the number of bytes left free on each disk, and keptSuites sets how long the
        // rewritten files are. Together they decide whether a write fails at once or part of the
        // way through.
        QTest::addColumn<int>("where");
        QTest::addColumn<QStringList>("fullFolders");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("registry");
        QTest::addColumn<int>("keptSuites");
        QTest::addColumn<qint64>("room");
        // On the phone the index and the registry lie in different trees, so two disks are filled;
        // on the card one disk holds both.
        const QStringList phoneFolders{"/mmc/movinand1", "/ezxlocal/download/appwrite/am"};
        QTest::newRow("phone") << int(SuiteRemoval::Phone) << phoneFolders << QString(phoneIndex)
                               << QString(installedDB) << 1 << qint64(0);
        QTest::newRow("card") << int(SuiteRemoval::Card) << QStringList{"/mmc/mmca1"}
                              << QString(cardIndex) << QString(cardRegistry) << 1 << qint64(0);
        // An index line of these suites is 35 bytes, so 200 of them make 7000. With 4096 bytes of
        // room some of the new index can be written before the disk is full; the registry, at 23
        // lines a suite, is longer still.
        QTest::newRow("phone, written part way")
            << int(SuiteRemoval::Phone) << phoneFolders << QString(phoneIndex)
            << QString(installedDB) << 200 << qint64(4096);
        QTest::newRow("card, written part way")
            << int(SuiteRemoval::Card) << QStringList{"/mmc/mmca1"} << QString(cardIndex)
            << QString(cardRegistry) << 200 << qint64(4096);
    }
    void aFullDiskLeavesIndexAndRegistryAsTheyWere()
    {
        QFETCH(int, where);
        QFETCH(QStringList, fullFolders);
        QFETCH(QString, index);
        QFETCH(QString, registry);
        QFETCH(int, keptSuites);
        QFETCH(qint64, room);
        QByteArray keptLines, keptRecords;
        for (int suite = 1; suite <= keptSuites; ++suite) {
            // Pads to the five digits a suite number must have: 7 becomes 00007 and 200 becomes
            // 00200.
            const QByteArray number = QByteArray::number(suite).rightJustified(5, '0');
            keptLines += indexLine(number, "Keep", "/x");
            keptRecords += record("keep" + number, number);
        }
        // The suite to remove comes first, so taking it out moves each later byte. A file that was
        // partly overwritten in place would differ from the old one from the start.
        const QByteArray lines = indexLine("99999", "Gone", "/y") + keptLines;
        // The card's registry begins with a record of its own, 12 lines and 11 of padding, while
        // the phone's begins directly with the suites.
        const QByteArray head = where == SuiteRemoval::Card
                                    ? cardRegistryWith(cardId) + QByteArray("pad\n").repeated(11)
                                    : QByteArray();
        const QByteArray records = head + record("gone", "99999") + keptRecords;
        FixtureTree tree({{index, lines}, {registry, records}});
        QString whyNot;
        // Follows the making of the tree, since the files have to be written while there is still
        // space.
        const FullDisks disks = fillUp(tree, fullFolders, room, &whyNot);
        if (disks.empty())
            QSKIP(qPrintable(whyNot));
        const QList<FullDisk::Snapshot> before = snapshots(disks);

        SuiteRemoval::clearReg("99999", where, cardId);
        // The snapshots cover the whole disks, so a leftover companion is found under whatever
        // name it has; the two reads after this give a clearer message when it is the content that
        // changed.
        QCOMPARE(snapshots(disks), before);
        QCOMPARE(tree.read(index), lines);
        QCOMPARE(tree.read(registry), records);

        for (const auto &disk : disks)
            disk->makeRoom();
        // The same call as before, with nothing repaired in between: the failed attempt must not
        // have left anything that gets in the way of a second one.
        SuiteRemoval::clearReg("99999", where, cardId);
        QCOMPARE(tree.read(index), keptLines);
        QCOMPARE(tree.read(registry), head + keptRecords);
    }

    // A file that does not hold the suite is left alone where it cannot be replaced (a locked
    // card, a read-only folder), and the rest of the removal goes on; one that holds it fails.
    void aReadOnlyFileFailsOnlyWhenItHoldsTheSuite_data()
    {
        QTest::addColumn<bool>("holdsTheSuite");
        QTest::newRow("without the suite") << false;
        QTest::newRow("with the suite") << true;
    }
    void aReadOnlyFileFailsOnlyWhenItHoldsTheSuite()
    {
        QFETCH(bool, holdsTheSuite);
        // Only the index differs between the rows. The registry holds the suite in both, so there
        // is work to do there even when the index needs none.
        const QByteArray index = indexLine("00001", "Keep", "/x") +
                                 (holdsTheSuite ? indexLine("99999", "Gone", "/y") : QByteArray());
        const QByteArray kept = record("keep", "00001");
        FixtureTree tree({{phoneIndex, index}, {installedDB, record("gone", "99999") + kept}});
        // Takes in the folder of the index alone; the registry lies elsewhere and stays writable.
        const ReadOnlyFolder indexFolder(tree.file(QFileInfo(phoneIndex).path()));
        if (!indexFolder.isReadOnly())
            QSKIP(qPrintable(indexFolder.whyNot()));
        const SuiteRemoval::Cleared cleared =
            SuiteRemoval::clearReg("99999", SuiteRemoval::Phone, cardId);
        // Holds in both rows: without the suite there is nothing to take out, and with it the
        // folder cannot be changed.
        QCOMPARE(tree.read(phoneIndex), index);
        if (holdsTheSuite) {
            QCOMPARE(cleared.index, SuiteRemoval::Change::Failed);
        } else {
            // Unchanged is told apart from Failed by whether the file holds the suite, not by
            // whether it could be written. The registry result and content then show that the
            // removal went on.
            QCOMPARE(cleared.index, SuiteRemoval::Change::Unchanged);
            QCOMPARE(cleared.registry, SuiteRemoval::Change::Done);
            QCOMPARE(tree.read(installedDB), kept);
        }
    }

    // An export onto a full disk fails, leaving the export folder as it was: an older copy
    // whole, no cut copy, no companion.
    void anExportOntoAFullDiskLeavesTheFolderAsItWas_data()
    {
        QTest::addColumn<FixtureTree::Entries>("exported");
        QTest::addColumn<qint64>("room");
        // A folder path for a first export and a file path for an older copy are both plain tree
        // entries, so the test builds either case in the same way.
        const FixtureTree::Entries older{{"/mmc/movinand1/Programs/J/Chess.jar", "PK older copy"}};
        QTest::newRow("first export")
            << FixtureTree::Entries{{"/mmc/movinand1/Programs/J/", {}}} << qint64(0);
        QTest::newRow("over an older copy") << older << qint64(0);
        QTest::newRow("over an older copy, written part way") << older << qint64(4096);
    }
    void anExportOntoAFullDiskLeavesTheFolderAsItWas()
    {
        QFETCH(FixtureTree::Entries, exported);
        QFETCH(qint64, room);
        FixtureTree tree(exported);
        // 18 bytes and 12288 more are 12306, three times the 4096 bytes of room in the last row,
        // so the copy cannot fit but can be started.
        const QByteArray jar = "PK new jar, longer" + QByteArray(3 * 4096, 'j');
        tree.write("/mmc/mmca1/.system/java_310150123456789/Chess.jar", jar);
        // Only the export side is filled. The JAR lies under /mmc/mmca1, where it can still be
        // read, so the export fails in writing and not in reading.
        FullDisk disk(tree.file("/mmc/movinand1"), room);
        SKIP_UNLESS_FULL(disk);
        const FullDisk::Snapshot before = disk.snapshot();

        QVERIFY(!SuiteRemoval::exportJar("/mmc/mmca1/.system/java_310150123456789//Chess.jar"));
        QCOMPARE(disk.snapshot(), before);

        disk.makeRoom();
        // Run again on the same tree to show that lack of space was the reason for the failure and
        // that it left no obstacle behind.
        QVERIFY(SuiteRemoval::exportJar("/mmc/mmca1/.system/java_310150123456789//Chess.jar"));
        QCOMPARE(tree.read("/mmc/movinand1/Programs/J/Chess.jar"), jar);
    }

    void aFailedExportLeavesNoCutCopy_data()
    {
        QTest::addColumn<QByteArray>("jarPath");
        QTest::newRow("a missing JAR") << QByteArray("/mmc/movinand1/.system/java/Gone.jar");
        QTest::newRow("no JAR path") << QByteArray();
        QTest::newRow("a folder for a JAR") << QByteArray("/mmc/movinand1/.system/java/Dir.jar");
        // Opening a FIFO for reading normally waits until someone writes to it, and nobody does
        // here. The row thus also shows that the export returns instead of hanging.
        QTest::newRow("a FIFO for a JAR") << QByteArray("/mmc/movinand1/.system/java/Pipe.jar");
    }
    void aFailedExportLeavesNoCutCopy()
    {
        QFETCH(QByteArray, jarPath);
        // The slash makes Dir.jar a folder. Other.jar gives the export folder one known file, so
        // the listing at the end shows both an added copy and a lost neighbour.
        FixtureTree tree({{"/mmc/movinand1/.system/java/Dir.jar/", {}},
                          {"/mmc/movinand1/Programs/J/Other.jar", "kept"}});
        QCOMPARE(
            ::mkfifo(QFile::encodeName(tree.file("/mmc/movinand1/.system/java/Pipe.jar")), 0600),
            0);
        QVERIFY(!SuiteRemoval::exportJar(jarPath));
        // Lists the whole export folder rather than asking for one name, so an empty or cut copy
        // is found under any name that is not hidden.
        QCOMPARE(QDir(tree.file("/mmc/movinand1/Programs/J")).entryList(QDir::Files),
                 QStringList{"Other.jar"});
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestSuiteRemoval)
#include "test_suiteremoval.moc"
