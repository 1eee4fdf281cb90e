/*
 * Exercises StorageArea on throwaway fixture trees. read() has to return content only when the
 * file, once links are followed, lies in the area asked for; removeFolder() has to act on the
 * folder a HeldFolder took hold of, not on whatever its name leads to later. The read cases hand
 * over handset paths, the removal cases host paths made by tree.file(). Each test builds its own
 * FixtureTree, so nothing carries over from one row to the next.
 */
#include "fixturetree.h"
#include "handsettest.h"
#include "platform/storagearea.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using StorageArea::Area;
using StorageArea::Outcome;

// QTest columns need their types known to the meta-type system. The macro has to stand at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(StorageArea::Area)
Q_DECLARE_METATYPE(StorageArea::Outcome)

namespace
{
const char cardFile[] = "/mmc/mmca1/.system/java/CardRegistry";
const char phoneFile[] = "/ezxlocal/download/appwrite/am/InstalledDB";
} // namespace

// The card and phone memory, told apart by what a path resolves to when it is used.
class TestStorageArea : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What is read as an area's file: links followed only as far as they stay in the area.
    void readsAFileOnlyInsideItsArea_data()
    {
        QTest::addColumn<Area>("area");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("linkTo"); // a handset path; empty: the file itself
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("a card file") << Area::Card << cardFile << QString() << Outcome::Done;
        QTest::newRow("a phone file") << Area::Phone << phoneFile << QString() << Outcome::Done;
        QTest::newRow("a card file as the phone's")
            << Area::Phone << cardFile << QString() << Outcome::Outside;
        QTest::newRow("a phone file as the card's")
            << Area::Card << phoneFile << QString() << Outcome::Outside;
        QTest::newRow("a card link that stays on the card")
            << Area::Card << "/mmc/mmca1/link" << QString(cardFile) << Outcome::Done;
        QTest::newRow("a card link into the phone")
            << Area::Card << "/mmc/mmca1/link" << QString(phoneFile) << Outcome::Outside;
        QTest::newRow("a phone link that stays in the phone")
            << Area::Phone << "/ezxlocal/link" << QString(phoneFile) << Outcome::Done;
        QTest::newRow("a phone link onto the card")
            << Area::Phone << "/ezxlocal/link" << QString(cardFile) << Outcome::Outside;
        // The target is never created, so the link resolves to nothing and counts as missing, not
        // as outside.
        QTest::newRow("a dangling card link") << Area::Card << "/mmc/mmca1/link"
                                              << "/mmc/mmca1/gone" << Outcome::Missing;
        QTest::newRow("nothing there")
            << Area::Card << "/mmc/mmca1/gone" << QString() << Outcome::Missing;
        // A plain blocking open of a FIFO for reading waits for a writer, and there is none here:
        // a reader that did not refuse it could hang the test.
        QTest::newRow("a FIFO") << Area::Card << "/mmc/mmca1/fifo" << QString() << Outcome::Refused;
    }
    void readsAFileOnlyInsideItsArea()
    {
        QFETCH(Area, area);
        QFETCH(QString, file);
        QFETCH(QString, linkTo);
        QFETCH(Outcome, outcome);
        // Both files exist in every row, so an Outside result cannot come from a file that is
        // simply absent.
        FixtureTree tree({{cardFile, "card"}, {phoneFile, "phone"}});
        if (!linkTo.isEmpty())
            QVERIFY(QFile::link(tree.file(linkTo), tree.file(file)));
        if (file.endsWith("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(tree.file(file)).constData(), 0600), 0);
        const StorageArea::AreaFile read = StorageArea::read(area, file);
        QCOMPARE(read.outcome, outcome);
        // Through a link, the content expected is that of the file it leads to.
        const QString real = linkTo.isEmpty() ? file : linkTo;
        // Any outcome other than Done has to come with empty content.
        QCOMPARE(read.content, outcome == Outcome::Done ? tree.read(real) : QByteArray());
    }

    // A folder held since its check is the one acted on: a swap of its name for a link
    // meanwhile leaves the folder the link leads to as it was.
    void removesOnlyTheFolderItHeld()
    {
        FixtureTree tree({{"/mmc/mmca1/suite/Files/MIDlet-1.png", "png"},
                          {"/mmc/mmca1/suite/data/save", "save"},
                          {"/mmc/mmca1/other/keep", "keep"}});
        const QString suite = tree.file("/mmc/mmca1/suite");
        StorageArea::HeldFolder held(Area::Card, QFile::encodeName(suite));
        QVERIFY(held.isHeld());
        // The order matters: the folder is held first, then moved away, and only then does a link
        // take its old name.
        QVERIFY(QDir().rename(suite, tree.file("/mmc/mmca1/moved")));
        QVERIFY(QFile::link(tree.file("/mmc/mmca1/other"), suite));
        bool partly = false;
        // The link's target is on the card as well, so the area alone cannot explain this outcome;
        // the name no longer leads to the held folder.
        QCOMPARE(StorageArea::removeFolder(held, "Files/MIDlet-1.png", &partly), Outcome::Outside);
        QCOMPARE(tree.read("/mmc/mmca1/other/keep"), QByteArray("keep"));
        // The link that took the name has to survive too, not only the folder behind it.
        QVERIFY(QFileInfo(suite).isSymLink());
    }

    void removesAHeldFolderWithItsLinksButNotWhatTheyLeadTo()
    {
        FixtureTree tree({{"/mmc/mmca1/suite/Files/MIDlet-1.png", "png"},
                          {"/mmc/mmca1/suite/data/deep/save", "save"},
                          {"/mmc/mmca1/other/keep", "keep"}});
        QVERIFY(QFile::link(tree.file("/mmc/mmca1/other"), tree.file("/mmc/mmca1/suite/data/l")));
        StorageArea::HeldFolder held(Area::Card, QFile::encodeName(tree.file("/mmc/mmca1/suite")));
        // Starts as true so that the check below proves the call cleared it.
        bool partly = true;
        QCOMPARE(StorageArea::removeFolder(held, "Files/MIDlet-1.png", &partly), Outcome::Done);
        QVERIFY(!partly);
        QVERIFY(!QFileInfo::exists(tree.file("/mmc/mmca1/suite")));
        QCOMPARE(tree.read("/mmc/mmca1/other/keep"), QByteArray("keep"));
    }
};

HANDSET_TEST_MAIN(QCoreApplication, TestStorageArea)
#include "test_storagearea.moc"
