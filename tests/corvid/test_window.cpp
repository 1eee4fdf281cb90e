/*
 * Drives the Java manager's window with played keys and checks both what it shows and what it
 * leaves on disk. Most tests follow one path: build a FixtureTree of suites, indexes and
 * registries, read the files to compare later, open the window with openWindow(), play keys, then
 * compare rows, pop-ups and file contents. The tree must stand complete before the window opens,
 * because the suites are listed at its start. PopupWatch records pop-ups from the moment it is
 * made, so its place before or after openWindow() decides whether the welcome is counted. The
 * window gets no language file, so the expected texts are bare keys.
 */
#include "corvidfixture.h"
#include "corvidgui.h"
#include "dialogs/zmessagedlg.h"
#include "fixturetree.h"
#include "fulldisk.h"
#include "handsettest.h"
#include "keydriver.h"
#include "look/res_icon_reader.h"
#include "platform/handsetfiles.h"
#include "platform/qcopchannel.h"
#include "platform/registryrecords.h"
#include "widgets/zlistbox.h"
#include "widgets/znavtabwidget.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zsoftkey.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace CorvidFixture;

namespace
{
// Paths as the handset knows them. A test that touches the real file behind one, with QFile or
// QFileInfo, has to pass it through tree.file() first.
const char phoneStorage[] = "/mmc/movinand1/.system/java";
const char cardStorage[] = "/mmc/mmca1/.system/java_310150123456789";

// A suite lacking this file counts as damaged and is asked about at the start; the tests take a
// suite's picture away to bring that question up.
QString pictureOf(const QString &folder)
{
    return folder + "/Files/MIDlet-1.png";
}

// A handset with suites in phone memory and on the card; those named in missing have no
// picture.
FixtureTree::Entries handsetWith(const QStringList &missing = {}, bool card = true)
{
    // The picture sizes differ on purpose: 48 has to shrink, 16 has to grow and 20 already fits
    // the 20 by 20 pixels a row shows.
    const QList<std::tuple<QByteArray, QByteArray, QString, int>> phone = {
        {"00001", "Snake", QString(phoneStorage) + "/00001", 48},
        {"00002", "Судоку", QString(phoneStorage) + "/00002", 16},
        {"00003", "象棋", QString(phoneStorage) + "/00003", 20}};
    FixtureTree::Entries entries;
    QByteArray index, registry;
    for (const auto &[number, name, folder, size] : phone) {
        // Index and registry are built in the same order and tied by the number. Mind the
        // arguments: indexLine() takes the number first, record() takes the name first.
        index += indexLine(number, name, folder.toUtf8(), number);
        registry += record(name, number);
        // The .jad keeps the suite's folder in place when its picture is left out, so such a suite
        // is damaged but still has a folder to remove.
        entries.append({folder + "/" + number + ".jad", "jad"});
        if (!missing.contains(name))
            entries.append({pictureOf(folder), pngBytes(size, size, Qt::darkGreen)});
    }
    entries.append({phoneIndex, index});
    entries.append({installedDB, registry});
    if (card) {
        const QString folder = QString(cardStorage) + "/00101";
        entries.append({cardIndex, indexLine("00101", "Chess", folder.toUtf8(), "Chess")});
        // Eleven filler lines stand between the registry's head and its first record. Removing
        // Chess must leave head and filler byte for byte, which the test of damaged suites
        // compares.
        entries.append({cardRegistry, cardRegistryWith(cardId) + QByteArray("pad\n").repeated(11) +
                                          record("Chess", "00101")});
        entries.append({QString(cardStorage) + "/Chess.jar", "PK chess"});
        // Stands for the folder alone, so Chess too has a folder when its picture is missing.
        entries.append({folder + "/Files/", {}});
        if (!missing.contains("Chess"))
            entries.append({pictureOf(folder), pngBytes(32, 32, Qt::darkGreen)});
    }
    return entries;
}

// The sample handset's Java files: suites in phone memory and on the card, their registries.
FixtureTree::Entries sampleJavaFiles()
{
    FixtureTree::Entries entries;
    const QString sample = QStringLiteral(HANDSET_SOURCE_DIR "/data/handset");
    for (const char *folder :
         {"/mmc/mmca1/.system", "/mmc/movinand1/.system/java", "/ezxlocal/download/appwrite"}) {
        // Hidden is needed to enter folders whose names begin with a dot; links are passed over,
        // so only real files are copied into the tree.
        QDirIterator files(sample + folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                entries.append({file.fileName().mid(sample.size()), file.readAll()});
        }
    }
    return entries;
}

// The window's parts, as a user meets them.
template <class Window> ZNavTabWidget *tabsOf(const Window &window)
{
    // A template, because callers hold the window in a unique_ptr or, in the lost-suites
    // question's test, as a plain pointer. The word "template" is required since the type of
    // window depends on the parameter.
    return window->template findChild<ZNavTabWidget *>();
}
template <class Window> ZListBox *phoneListOf(const Window &window)
{
    // Page 0 is phone memory and page 1 the card. The cast gives null if the page is no ZListBox.
    return qobject_cast<ZListBox *>(tabsOf(window)->page(0));
}
template <class Window> ZListBox *cardListOf(const Window &window)
{
    return qobject_cast<ZListBox *>(tabsOf(window)->page(1));
}
template <class Window> ZOptionsMenu *optMenuOf(const Window &window)
{
    return window->template findChild<ZOptionsMenu *>();
}
template <class Window> ZSoftKey *softKeyOf(const Window &window)
{
    return window->template findChild<ZSoftKey *>();
}

// The names in row order; sub-item 1 of a row is its name, sub-item 0 its picture.
QStringList rowNames(const ZListBox *list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->getSubItemText(1);
    return names;
}

// Notes the title and text of every pop-up that comes up while it lives.
class PopupWatch : public QObject
{
public:
    // A filter on the application object sees the events of all objects in the main thread, so
    // pop-ups need not be known beforehand. Made before openWindow(), the watch also notes the
    // welcome; made after, only what the test's own keys bring up.
    PopupWatch() { qApp->installEventFilter(this); }
    ~PopupWatch() override { qApp->removeEventFilter(this); }
    // One "title | text" entry per showing, in order; a pop-up that shows twice is noted twice,
    // which the export test counts on.
    QStringList seen;

protected:
    // Each pop-up as it shows, however soon a key closes it.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *popup = qobject_cast<ZPopup *>(object))
                seen << popup->title() + " | " + popup->instructText();
        }
        // False lets the event go on to its object; true would withhold the Show event from the
        // very pop-ups being watched.
        return false;
    }
};

// Opens the window as a user meets it, playing keys into its start (the welcome pop-up, the
// invalid-entry question). Fails when a pop-up was still open a few seconds on.
std::unique_ptr<CorvidGUI> openWindow(const QStringList &keysAtStart = {"Return"})
{
    // The way out when the played keys do not close every pop-up. The timer fires in whichever
    // event loop is running, also a pop-up's own, sets the flag and ends the modal window, so the
    // wait below gets its turn and openWindow() can return null.
    bool timedOut = false;
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        if (QWidget *modal = QApplication::activeModalWidget())
            KeyDriver::endRun(modal);
    });
    safetyNet.start(patienceMs());
    // No language file lies at this path, so each text is its key. That is why the tests expect
    // "SK_OPT" for a label, and "POP_DEL_TEXT" with the suite's name joined straight on.
    auto window = std::make_unique<CorvidGUI>(nullptr, QStringLiteral("/nowhere/corvid"));
    // The application gets a plain pointer; the unique_ptr stays the owner, and the window dies
    // with it or with reset().
    ZApplication::instance()->setMainWidget(window.get());
    window->show();
    window->activateWindow();
    // The welcome comes once the window shows, before these keys are played.
    KeyDriver::Player player(KeyDriver::qtKeys(keysAtStart));
    // The question about lost suites comes once the window shows.
    if (!QTest::qWaitFor([&] { return player.finished() || timedOut; }, patienceMs()) || timedOut)
        return nullptr;
    // Keys played later must meet a window at rest, so the screen has to settle before the window
    // is handed out. A null result tells the caller the start failed, hence the QVERIFY(window)
    // after each call.
    if (!QTest::qWaitFor([&] { return screenSettled(); }, patienceMs()))
        return nullptr;
    return window;
}

// The process ids of this test's children that run the Java VM stand-in.
QList<pid_t> runningVms()
{
    QList<pid_t> vms;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile stat("/proc/" + entry + "/stat");
        // Names in /proc that are no numbers, such as "self", turn into 0 and are skipped. So is a
        // process that ended after the folder was listed, as its stat file no longer opens.
        if (!entry.toInt() || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The program's name stands in parentheses and may itself hold blanks, so splitting starts
        // two characters after the last one closes. From "812 (kvm) S 700 1" remains "S 700 1":
        // field 0 is the state, field 1 the parent's id. A text that is too short gives an empty
        // field, hence 0, which is no parent of ours.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // Asking for this process as the parent keeps VMs started by other test runs out of the
        // list.
        if (text.contains("(kvm)") && fields.value(1).toInt() == getpid())
            vms << entry.toInt();
    }
    return vms;
}
} // namespace

// The Java manager's window, driven with the handset's keys.
class TestCorvidWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The plain start with nothing damaged: each list in its index's order, every picture brought
    // to one size, the welcome as the sole pop-up.
    void listsTheSuitesInIndexOrderWithTheirPictures()
    {
        FixtureTree tree(handsetWith());
        // Noted before the window exists, since opening it must not change the folder.
        const QString workingFolder = QDir::currentPath();
        PopupWatch watch;
        auto window = openWindow();
        QVERIFY(window);
        // The Java VM is given its folder; this process stays where it was.
        QCOMPARE(QDir::currentPath(), workingFolder);
        QCOMPARE(window->windowTitle(), QString("Corvid::alpha"));
        QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "Судоку", "象棋"}));
        QCOMPARE(rowNames(cardListOf(window)), QStringList{"Chess"});
        for (ZListBox *list : {phoneListOf(window), cardListOf(window)}) {
            // Pictures of 48, 16, 20 and, on the card, 32 pixels must all arrive at 20 by 20.
            for (int row = 0; row < list->count(); ++row)
                QCOMPARE(list->item(row)->getPixmap(0).size(), QSize(20, 20));
        }
        QCOMPARE(watch.seen.size(), 1);
        QVERIFY(watch.seen.first().startsWith("Welcome! | "));
        // With a card the menu has four entries, export first; without one it has three and begins
        // with uninstalling. The key sequences in the other tests count on this order.
        QCOMPARE(optMenuOf(window)->count(), 4);
        QCOMPARE(softKeyOf(window)->text(ZSoftKey::Left), QString("SK_OPT"));
        QCOMPARE(softKeyOf(window)->text(ZSoftKey::Right), QString("SK_QUIT"));
        // The tree does not contain this folder, so the start must have made it. Exports are
        // copied there.
        QVERIFY(QFileInfo(tree.file("/mmc/movinand1/Programs/J")).isDir());
    }

    void withoutACardTheCardPageIsEmptyAndNothingAsks()
    {
        // No missing pictures and no card: neither its index nor its registry exists.
        FixtureTree tree(handsetWith({}, false));
        PopupWatch watch;
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(cardListOf(window)->count(), 0);
        QCOMPARE(phoneListOf(window)->count(), 3);
        QCOMPARE(watch.seen.size(), 1);
        QCOMPARE(optMenuOf(window)->count(), 3);
        // The export entry is gone, so uninstalling moves up to the first place.
        QCOMPARE(optMenuOf(window)->text(0), QString("OP_UNINST"));
    }

    void asksOnceAboutSuitesWithoutPictures_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("keep them") << "SoftRight" << false;
        QTest::newRow("remove them") << "Return" << true;
    }
    // Damages one suite in each storage and answers the question both ways.
    void asksOnceAboutSuitesWithoutPictures()
    {
        QFETCH(QString, answer);
        QFETCH(bool, removed);
        FixtureTree tree(handsetWith({"Судоку", "Chess"}));
        // Read before the window opens, because an answer given during the start may already
        // rewrite both files.
        const QByteArray index = tree.read(phoneIndex);
        const QByteArray registry = tree.read(installedDB);
        PopupWatch watch;
        auto window = openWindow({"Return", answer});
        QVERIFY(window);
        // The welcome and one question; the two storages are not asked about separately.
        QCOMPARE(watch.seen.size(), 2);
        // The card's suites are named before the phone's, though the phone's page comes first.
        QCOMPARE(watch.seen.at(1),
                 QStringLiteral("POP_INVALIDENTRY_TITLE | POP_INVALIDENTRY_TEXT\nChess, Судоку"));
        if (removed) {
            QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "象棋"}));
            QCOMPARE(cardListOf(window)->count(), 0);
            QVERIFY(!QFileInfo::exists(tree.file(QString(phoneStorage) + "/00002")));
            QVERIFY(!QFileInfo::exists(tree.file(QString(cardStorage) + "/00101")));
            // The lines left must match exactly: just the damaged suite's line goes, and neither
            // the order nor the bytes of the others change.
            QCOMPARE(tree.read(phoneIndex),
                     indexLine("00001", "Snake", QByteArray(phoneStorage) + "/00001", "00001") +
                         indexLine("00003", "象棋", QByteArray(phoneStorage) + "/00003", "00003"));
            QCOMPARE(tree.read(installedDB), record("Snake", "00001") + record("象棋", "00003"));
            QCOMPARE(tree.read(cardIndex), QByteArray());
            // Chess had the only record, so what remains is exactly the registry's head with its
            // filler lines.
            QCOMPARE(tree.read(cardRegistry),
                     cardRegistryWith(cardId) + QByteArray("pad\n").repeated(11));
            // The rows left act on the suites they show.
            QVERIFY(KeyDriver::pressAll(
                QStringList{"Down", "SoftLeft", "Down", "Down", "Return", "Return"}));
            // The keys opened the properties of row 1, which is 象棋 now that Судоку is gone. A
            // window still counting by the old rows would show another suite.
            QVERIFY2(watch.seen.last().contains("象棋"), qPrintable(watch.seen.last()));
        } else {
            QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "Судоку", "象棋"}));
            QCOMPARE(rowNames(cardListOf(window)), QStringList{"Chess"});
            // A suite kept without its picture still gets one of the usual size in its row.
            QCOMPARE(phoneListOf(window)->item(1)->getPixmap(0).size(), QSize(20, 20));
            QCOMPARE(tree.read(phoneIndex), index);
            QCOMPARE(tree.read(installedDB), registry);
        }
    }

    // File kinds: a picture file that is there but does not decode keeps its suite, shown with
    // the help icon; nothing asks about it.
    void keepsASuiteWhosePictureDoesNotDecode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("zero bytes") << "empty";
        QTest::newRow("a PNG cut short") << "cut";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a FIFO") << "fifo";
    }
    // Begins with a suite that has no picture and puts something undecodable in its place, so each
    // row differs from the damaged case only in that a file, folder or FIFO is there.
    void keepsASuiteWhosePictureDoesNotDecode()
    {
        QFETCH(QString, kind);
        FixtureTree tree(handsetWith({"Судоку"}));
        const QString picture = tree.file(pictureOf(QString(phoneStorage) + "/00002"));
        // For the FIFO the Files folder must be made first, since the suite lost it with its
        // picture. Opening a FIFO for reading normally blocks until a writer comes, so a start
        // that simply opened the picture would hang. The cut PNG keeps 40 bytes: signature and
        // header chunk take 33, so the size can be read but the image data is missing.
        if (kind == "folder")
            tree.makeFolder(pictureOf(QString(phoneStorage) + "/00002"));
        else if (kind == "fifo" && QDir().mkpath(QFileInfo(picture).path()))
            QCOMPARE(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
        else
            tree.write(pictureOf(QString(phoneStorage) + "/00002"),
                       kind == "text"  ? QByteArray("not a picture\n")
                       : kind == "cut" ? pngBytes(16, 16, Qt::darkGreen).left(40)
                                       : QByteArray());
        const QByteArray index = tree.read(phoneIndex);
        const QByteArray registry = tree.read(installedDB);
        PopupWatch watch;
        auto window = openWindow();
        QVERIFY(window);
        // The welcome alone: the suite is not taken for a damaged one.
        QCOMPARE(watch.seen.size(), 1);
        QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "Судоку", "象棋"}));
        // The expected picture is made from the help icon at the row's size, smoothly scaled;
        // another way of scaling would give other pixels.
        const QImage help = RES_ICON_Reader()
                                .getIcon("help_std.bmp", true)
                                .toImage()
                                .scaled(20, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Images of different formats are not equal even when they look the same, so the row's
        // picture is first converted to the expected one's format.
        QCOMPARE(
            phoneListOf(window)->item(1)->getPixmap(0).toImage().convertToFormat(help.format()),
            help);
        QCOMPARE(tree.read(phoneIndex), index);
        QCOMPARE(tree.read(installedDB), registry);
        QVERIFY(QFileInfo::exists(picture));
    }

    // Folders: a card suite whose folder is, or leads to, a phone suite's is uninstalled from
    // the card's index and registry alone; the phone suite keeps its folder, line and record.
    void uninstallingACardSuiteNeverTouchesPhoneStorage_data()
    {
        QTest::addColumn<bool>("throughALink");
        QTest::newRow("named as the phone suite's folder") << false;
        QTest::newRow("a card folder that is a link to it") << true;
    }
    // Evil, a card suite, leads to the folder of Судоку either by naming it in its index line or
    // through a link on the card. Removing whatever folder the entry leads to would delete the
    // phone suite.
    void uninstallingACardSuiteNeverTouchesPhoneStorage()
    {
        QFETCH(bool, throughALink);
        FixtureTree tree(handsetWith());
        const QByteArray phoneFolder = QByteArray(phoneStorage) + "/00002";
        const QByteArray cardFolder = QByteArray(cardStorage) + "/00666";
        // The first argument is what the link leads to, the second is the link itself.
        if (throughALink)
            QVERIFY(QFile::link(tree.file(phoneFolder), tree.file(cardFolder)));
        // Evil is added last to index and registry, which lets the checks at the end cut both
        // files at its first mention.
        tree.write(cardIndex,
                   tree.read(cardIndex) +
                       indexLine("00666", "Evil", throughALink ? cardFolder : phoneFolder));
        tree.write(cardRegistry, tree.read(cardRegistry) + record("Evil", "00666"));
        // Read after Evil was added and before the window opens.
        const QByteArray cardLines = tree.read(cardIndex);
        const QByteArray cardRecords = tree.read(cardRegistry);
        const QByteArray index = tree.read(phoneIndex);
        const QByteArray registry = tree.read(installedDB);
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(rowNames(cardListOf(window)), (QStringList{"Chess", "Evil"}));
        // Right turns to the card page, Down moves to Evil in row 1, SoftLeft opens the menu, Down
        // reaches the uninstall entry, and the two Returns choose it and confirm.
        QVERIFY(KeyDriver::pressAll(
            QStringList{"Right", "Down", "SoftLeft", "Down", "Return", "Return"}));
        QCOMPARE(rowNames(cardListOf(window)), QStringList{"Chess"});
        QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "Судоку", "象棋"}));
        QVERIFY(QFileInfo::exists(tree.file(pictureOf(QString::fromUtf8(phoneFolder)))));
        QVERIFY(QFileInfo::exists(tree.file(QString::fromUtf8(phoneFolder) + "/00002.jad")));
        QCOMPARE(tree.read(phoneIndex), index);
        QCOMPARE(tree.read(installedDB), registry);
        // The text before the first "00666" is the index without Evil's line, so Chess's line must
        // have survived unchanged. The registry is cut the same way at "[Evil]".
        QCOMPARE(tree.read(cardIndex), cardLines.left(cardLines.indexOf("00666")));
        QCOMPARE(tree.read(cardRegistry), cardRecords.left(cardRecords.indexOf("[Evil]")));
    }

    // A damaged suite whose folder will not go stays listed, and a note names it.
    void aLostSuiteThatCannotBeRemovedStaysListed()
    {
        FixtureTree tree(handsetWith({"Судоку"}));
        const QByteArray index = tree.read(phoneIndex);
        const QByteArray registry = tree.read(installedDB);
        // Put in place after the tree is written and before the window opens, so the removal
        // chosen during the start meets a folder it cannot delete.
        ReadOnlyFolder mount(tree.file(QString(phoneStorage) + "/00002"));
        // Where the folder cannot be made read-only the test proves nothing, so it is skipped with
        // the reason.
        if (!mount.isReadOnly())
            QSKIP(qPrintable(mount.whyNot()));
        PopupWatch watch;
        // The three keys close the welcome, choose removal, and close the note that it failed.
        auto window = openWindow({"Return", "Return", "Return"});
        QVERIFY(window);
        // value(2) gives an empty string if the note never came, so the comparison fails instead
        // of reading past the end of the list.
        QCOMPARE(watch.seen.value(2),
                 QStringLiteral("POP_INVALIDENTRY_TITLE | POP_UNINST_FAILEDСудоку"));
        QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "Судоку", "象棋"}));
        QCOMPARE(tree.read(phoneIndex), index);
        QCOMPARE(tree.read(installedDB), registry);
    }

    // Links: a card file that is, or passes through, a link into phone storage is not read as
    // the card's: the card page lists nothing, a note says so once, and nothing of the phone
    // changes, though the card's index there names suites whose folders are gone.
    void cardFilesLeadingIntoPhoneStorageAreNotTheCards_data()
    {
        QTest::addColumn<QString>("cardFile");
        QTest::addColumn<QString>("phoneFile");
        QTest::newRow("CardRegistry") << QString(cardRegistry) << QString(installedDB);
        QTest::newRow("the card index") << QString(cardIndex) << QString(phoneIndex);
        QTest::newRow("the card storage folder") << QString(cardStorage) << QString(phoneStorage);
        QTest::newRow("the card's system folder")
            << QString("/mmc/mmca1/.system") << QString("/mmc/movinand1/.system");
    }
    // Replaces one card path with a link to its phone counterpart and checks that the window
    // neither lists nor rewrites anything through it.
    void cardFilesLeadingIntoPhoneStorageAreNotTheCards()
    {
        QFETCH(QString, cardFile);
        QFETCH(QString, phoneFile);
        FixtureTree tree(handsetWith());
        // Suites without folders, where the card id that InstalledDB's twelfth line gives leads
        // and in the phone's index: a lost-suites answer would rewrite the phone's files.
        QByteArray lost;
        // The folders named here do not exist, so whoever reads these lines as an index finds four
        // lost suites.
        for (const QByteArray number : {"00201", "00202", "00203", "00204"})
            lost += indexLine(number, "Lost" + number, "/mmc/mmca1/.system/gone/" + number);
        // The id that comes out when the phone's InstalledDB is read as if it were the card's
        // registry. The index written next lies in the storage folder of that id, so following the
        // linked registry would find the four lost suites.
        const QByteArray phoneId =
            Registries::cardIdOf(Registries::linesOf(tree.read(installedDB)));
        tree.write(QString(HandsetFiles::cardStorageFolder(QString::fromLatin1(phoneId))) +
                       "/JAMInfo/index",
                   lost);
        // The phone's own index gets them too, so the question about lost suites is still due, but
        // for the phone's sake.
        tree.write(phoneIndex, tree.read(phoneIndex) + lost);
        const QString replaced = tree.file(cardFile);
        // The old file or folder has to go first, since QFile::link() does not replace what
        // exists.
        QVERIFY(QFileInfo(replaced).isDir() ? QDir(replaced).removeRecursively()
                                            : QFile::remove(replaced));
        QVERIFY(QFile::link(tree.file(phoneFile), tree.file(cardFile)));
        // Taken once the whole trap is laid; from here on the phone's files must not change.
        const QByteArray index = tree.read(phoneIndex);
        const QByteArray registry = tree.read(installedDB);
        PopupWatch watch;
        // Welcome, the note, and keep the phone's lost suites.
        auto window = openWindow({"Return", "Return", "SoftRight"});
        QVERIFY(window);
        QCOMPARE(cardListOf(window)->count(), 0);
        // Welcome, one note about the card, one question. A second note or a question of the
        // card's own would raise the count.
        QCOMPARE(watch.seen.size(), 3);
        QCOMPARE(watch.seen.at(1), QStringLiteral("POP_ERROR | POP_CARD_ELSEWHERE"));
        // Only the beginning is compared, as the names that follow are not the point here.
        QVERIFY(watch.seen.at(2).startsWith("POP_INVALIDENTRY_TITLE"));
        QCOMPARE(tree.read(phoneIndex), index);
        QCOMPARE(tree.read(installedDB), registry);
        QVERIFY(QFileInfo::exists(tree.file(pictureOf(QString(phoneStorage) + "/00002"))));
    }

    // A name that would reorder its row is shown with the reordering character made visible,
    // in the row and in the question about it.
    void showsHostileSuiteNamesVisibly()
    {
        FixtureTree tree(handsetWith());
        // U+202E makes the text after it run from right to left, so this name would look like
        // "reportexe.PDF" and hide its real ending.
        const QString hostile = QString::fromUtf8("report\u202EFDP.exe");
        // Changes the index alone; the registry keeps the old name, so the hostile one shown can
        // come only from the index.
        tree.write(phoneIndex, tree.read(phoneIndex).replace("Судоку", hostile.toUtf8()));
        auto window = openWindow();
        QVERIFY(window);
        // The reordering character becomes U+FFFD, the visible replacement character, while the
        // rest of the name stays in its order.
        const QString shown = QString::fromUtf8("report\uFFFDFDP.exe");
        QCOMPARE(rowNames(phoneListOf(window)).value(1), shown);
        PopupWatch watch;
        // The last key declines, so the question is seen but nothing is removed.
        QVERIFY(
            KeyDriver::pressAll(QStringList{"Down", "SoftLeft", "Down", "Return", "SoftRight"}));
        QCOMPARE(watch.seen, QStringList{"POP_DEL_TITLE | POP_DEL_TEXT" + shown + " ?"});
    }

    // A long index of blank lines costs no more than its suites.
    void aMillionBlankIndexLinesNameNoSuite()
    {
        FixtureTree tree(handsetWith());
        const QByteArray blanks = QByteArray(1000000, '\n');
        // The index ends with a line feed, so the split also gives an empty last part; the three
        // suites are parts 0 to 2.
        const QList<QByteArray> lines = tree.read(phoneIndex).split('\n');
        // Three runs of a million blank lines: ahead of the first suite, between the first two,
        // and at the end. Between the second and third stands a line holding just a carriage
        // return, which must count as blank too. The start has to finish within the patience
        // openWindow() allows.
        tree.write(phoneIndex, blanks + lines.at(0) + '\n' + blanks + lines.at(1) + "\n\r\n" +
                                   lines.at(2) + '\n' + blanks);
        PopupWatch watch;
        auto window = openWindow();
        QVERIFY(window);
        QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "Судоку", "象棋"}));
        // No blank line may turn into a damaged suite, so no question follows the welcome.
        QCOMPARE(watch.seen.size(), 1);
    }

    // An uninstall that fails keeps the row, says so, and leaves the index and registry as
    // they were; a folder removed only partly has lost its picture and is offered as damaged
    // at the next start.
    void aFailedUninstallKeepsTheSuite_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<bool>("registryOnTheCard");
        QTest::addColumn<bool>("partly");
        // The rows block each thing an uninstall has to change: the suite's folder, the index and
        // the registry.
        QTest::newRow("the suite's folder read-only")
            << QString(phoneStorage) + "/00002" << false << false;
        // Just the data folder resists, so the rest of the suite can go, its picture included.
        // This is the one row where partly is true.
        QTest::newRow("part of the suite's folder read-only")
            << QString(phoneStorage) + "/00002/data" << false << true;
        QTest::newRow("the index's folder read-only")
            << QString(phoneStorage) + "/JAMInfo" << false << false;
        QTest::newRow("the registry's folder read-only")
            << QString("/ezxlocal/download/appwrite/am") << false << false;
        // Here nothing is read-only, hence the empty path. The phone's registry is a link to the
        // card's, and the uninstall must fail rather than write through it.
        QTest::newRow("InstalledDB a link onto the card") << QString() << true << false;
    }
    void aFailedUninstallKeepsTheSuite()
    {
        QFETCH(QString, readOnly);
        QFETCH(bool, registryOnTheCard);
        QFETCH(bool, partly);
        FixtureTree tree(handsetWith());
        const QString folder = QString(phoneStorage) + "/00002";
        // Gives the suite a saved game inside the folder that one row makes read-only; in each row
        // it has to survive the failed uninstall.
        tree.write(folder + "/data/save", "saved game");
        if (registryOnTheCard) {
            // The registry is removed first because a link cannot be made over an existing file.
            QVERIFY(QFile::remove(tree.file(installedDB)));
            QVERIFY(QFile::link(tree.file(cardRegistry), tree.file(installedDB)));
        }
        const QByteArray index = tree.read(phoneIndex);
        const QByteArray registry = tree.read(installedDB);
        // In the link row this is the same file as the registry read above; in the others it shows
        // that a phone uninstall leaves the card's records alone.
        const QByteArray cardRecords = tree.read(cardRegistry);
        // Held by a pointer so that it can be taken off before the second start. Declared after
        // the tree, it also goes before the tree does when the test ends early.
        std::unique_ptr<ReadOnlyFolder> mount;
        if (!readOnly.isEmpty()) {
            mount = std::make_unique<ReadOnlyFolder>(tree.file(readOnly));
            if (!mount->isReadOnly())
                QSKIP(qPrintable(mount->whyNot()));
        }
        auto window = openWindow();
        QVERIFY(window);
        PopupWatch watch;
        // The first four keys lead to the question about Судоку, the fifth confirms, and the sixth
        // closes the note that it failed.
        QVERIFY(KeyDriver::pressAll(
            QStringList{"Down", "SoftLeft", "Down", "Return", "Return", "Return"}));
        QCOMPARE(watch.seen, (QStringList{"POP_DEL_TITLE | POP_DEL_TEXTСудоку ?",
                                          "POP_DEL_TITLE | POP_UNINST_FAILEDСудоку"}));
        QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "Судоку", "象棋"}));
        QCOMPARE(tree.read(phoneIndex), index);
        QCOMPARE(tree.read(installedDB), registry);
        QCOMPARE(tree.read(cardRegistry), cardRecords);
        QCOMPARE(tree.read(folder + "/data/save"), QByteArray("saved game"));
        // Apart from the partly removed folder, the picture must still be there. So when the index
        // or the registry cannot be written, the suite's files may not have been lost to the
        // attempt.
        QCOMPARE(QFileInfo::exists(tree.file(pictureOf(folder))), !partly);
        if (!partly)
            return;
        // The window goes first and the mount second, so the next start begins with a writable
        // tree and the suite as the failed attempt left it.
        window.reset();
        mount.reset();
        PopupWatch next;
        // SoftRight keeps the suite; the point is only that it is offered as damaged now that its
        // picture is gone.
        window = openWindow({"Return", "SoftRight"});
        QVERIFY(window);
        QCOMPARE(next.seen.value(1),
                 QStringLiteral("POP_INVALIDENTRY_TITLE | POP_INVALIDENTRY_TEXT\nСудоку"));
    }

    // Folders: removing damaged applications leaves a folder holding other suites' folders;
    // the damaged entry's line and record go, the suites inside stay listed.
    void removingDamagedSuitesKeepsAFolderOfOtherSuites()
    {
        FixtureTree tree(handsetWith());
        // Evil's index line names this folder itself, and Go lives in 00102 below it. Evil has no
        // picture directly under the folder, so it counts as damaged, yet deleting its folder
        // would take Go along.
        const QByteArray shared = QByteArray(cardStorage) + "/DownloadApps";
        tree.write(pictureOf(QString::fromUtf8(shared) + "/00102"),
                   pngBytes(20, 20, Qt::darkGreen));
        tree.write(cardIndex, tree.read(cardIndex) + indexLine("00102", "Go", shared + "/00102") +
                                  indexLine("00666", "Evil", shared));
        // The registry as it should look at the end: Go's record is in, Evil's is added afterwards
        // and must be the only thing to go.
        const QByteArray cardRecords = tree.read(cardRegistry) + record("Go", "00102");
        tree.write(cardRegistry, cardRecords + record("Evil", "00666"));
        const QByteArray cardLines = tree.read(cardIndex);
        PopupWatch watch;
        auto window = openWindow({"Return", "Return"});
        QVERIFY(window);
        QVERIFY(watch.seen.at(1).startsWith("POP_INVALIDENTRY_TITLE"));
        // Go was never damaged and stays, though the removal concerned the folder around its own.
        QCOMPARE(rowNames(cardListOf(window)), (QStringList{"Chess", "Go"}));
        QVERIFY(QFileInfo::exists(tree.file(pictureOf(QString::fromUtf8(shared) + "/00102"))));
        QCOMPARE(tree.read(cardIndex), cardLines.left(cardLines.indexOf("00666")));
        QCOMPARE(tree.read(cardRegistry), cardRecords);
    }

    // The question names the suites that lost their files (the first three, and how many in
    // all) and comes over the window showing them.
    void theLostSuitesQuestionNamesThemOverTheList_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("names");
        QTest::newRow("one") << QStringList{"象棋"} << "象棋";
        // Three names are written out, the card's first; the fourth, 象棋, is covered by the dots,
        // and the number counts all four.
        QTest::newRow("all four") << QStringList{"Snake", "Судоку", "象棋", "Chess"}
                                  << "Chess, Snake, Судоку, … (4)";
    }
    void theLostSuitesQuestionNamesThemOverTheList()
    {
        QFETCH(QStringList, missing);
        QFETCH(QString, names);
        FixtureTree tree(handsetWith(missing));
        QString asked;
        QStringList under;
        // The question comes and goes inside openWindow(), before the test gets the window back,
        // so a timer has to look while it is open.
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            auto *popup = qobject_cast<ZPopup *>(QApplication::activeModalWidget());
            // Waits for the right pop-up and records it once; a filled asked stops later ticks
            // from overwriting what was seen.
            if (!popup || popup->title() != "POP_INVALIDENTRY_TITLE" || !asked.isEmpty())
                return;
            asked = popup->instructText();
            // openWindow() has not returned yet, so the window is searched among the top-level
            // widgets. Only a visible one counts, which proves the question does not come before
            // the window shows.
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *window = qobject_cast<CorvidGUI *>(widget); window && window->isVisible())
                    under = rowNames(phoneListOf(window)) + rowNames(cardListOf(window));
            }
        });
        // A short interval, so that a look falls between the question's opening and the played key
        // that answers it.
        look.start(2);
        auto window = openWindow({"Return", "SoftRight"});
        QVERIFY(window);
        QCOMPARE(asked, "POP_INVALIDENTRY_TEXT\n" + names);
        // While the question is open the lists still hold each suite, the damaged ones included.
        QCOMPARE(under, (QStringList{"Snake", "Судоку", "象棋", "Chess"}));
    }

    void uninstallsTheSuiteUnderTheCursor_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("uninstalled");
        QTest::newRow("declined") << QStringList{"Down", "SoftLeft", "Down", "Return", "SoftRight"}
                                  << false;
        QTest::newRow("confirmed")
            << QStringList{"Down", "SoftLeft", "Down", "Return", "Return"} << true;
    }
    // Both answers take the same way to the question, so the pop-up is compared before the two
    // cases part.
    void uninstallsTheSuiteUnderTheCursor()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, uninstalled);
        FixtureTree tree(handsetWith());
        const QByteArray index = tree.read(phoneIndex);
        const QByteArray registry = tree.read(installedDB);
        // A phone suite's uninstall must leave the card's registry as it is, whichever answer is
        // given.
        const QByteArray card = tree.read(cardRegistry);
        auto window = openWindow();
        QVERIFY(window);
        PopupWatch watch;
        QVERIFY(KeyDriver::pressAll(keys));
        QCOMPARE(watch.seen, QStringList{"POP_DEL_TITLE | POP_DEL_TEXTСудоку ?"});
        QCOMPARE(tree.read(cardRegistry), card);
        if (!uninstalled) {
            QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "Судоку", "象棋"}));
            QCOMPARE(tree.read(phoneIndex), index);
            QCOMPARE(tree.read(installedDB), registry);
            QVERIFY(QFileInfo::exists(tree.file(QString(phoneStorage) + "/00002")));
            return;
        }
        QCOMPARE(rowNames(phoneListOf(window)), (QStringList{"Snake", "象棋"}));
        QVERIFY(!QFileInfo::exists(tree.file(QString(phoneStorage) + "/00002")));
        // The number appears both as the suite's number and in its folder's path, so its absence
        // shows that the whole line is gone.
        QVERIFY(!tree.read(phoneIndex).contains("00002"));
        QCOMPARE(tree.read(installedDB), record("Snake", "00001") + record("象棋", "00003"));
    }

    void uninstallingTheLastCardSuiteEmptiesItsPage()
    {
        FixtureTree tree(handsetWith());
        auto window = openWindow();
        QVERIFY(window);
        QVERIFY(KeyDriver::pressAll(QStringList{"Right", "SoftLeft", "Down", "Return", "Return"}));
        // The page now empty stays in front; the window does not jump back to the phone's suites.
        QCOMPARE(tabsOf(window)->currentPageIndex(), 1);
        QCOMPARE(cardListOf(window)->count(), 0);
        QCOMPARE(tree.read(cardIndex), QByteArray());
        QVERIFY(!QFileInfo::exists(tree.file(QString(cardStorage) + "/00101")));
        QCOMPARE(phoneListOf(window)->count(), 3);
        // With no suite left, the next action only tells so (the menu opens where it was left).
        PopupWatch watch;
        // The menu opens on the uninstall entry used last, so Down leads to the properties, which
        // need a suite just the same.
        QVERIFY(KeyDriver::pressAll(QStringList{"SoftLeft", "Down", "Return"}));
        // The played keys include none to close the note, so both checks wait: first for the note,
        // then until no modal window is left.
        QTRY_COMPARE(watch.seen, QStringList{"POP_ERROR | POP_NO_OBJECT"});
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    void showsTheSuitesProperties()
    {
        FixtureTree tree(handsetWith());
        auto window = openWindow();
        QVERIFY(window);
        PopupWatch watch;
        // Two Downs reach 象棋, two more in the menu reach the properties; the Returns open and
        // close them.
        QVERIFY(KeyDriver::pressAll(
            QStringList{"Down", "Down", "SoftLeft", "Down", "Down", "Return", "Return"}));
        // The tree's .jad files hold nothing but "jad", so author and version have to come from
        // the index or the registry.
        QCOMPARE(watch.seen,
                 QStringList{"POP_PROPS | PROP_NAME象棋\nPROP_AUTHORVendor\nPROP_VERSION1.0\n"});
    }

    // An export says in a note whether it worked; done twice it replaces the first copy.
    void exportsTheCardSuitesJar_data()
    {
        QTest::addColumn<bool>("jarThere");
        QTest::addColumn<QString>("note");
        QTest::newRow("works")
            << true << "POP_EXPORT_TITLE | POP_EXPORT_DONE/mmc/movinand1/Programs/J/Chess.jar";
        QTest::newRow("the JAR is gone")
            << false << "POP_EXPORT_TITLE | POP_EXPORT_FAILEDChess.jar";
    }
    void exportsTheCardSuitesJar()
    {
        QFETCH(bool, jarThere);
        QFETCH(QString, note);
        FixtureTree tree(handsetWith());
        // The JAR lies beside the suites' folders and not inside one, so the suite stays undamaged
        // and only the export fails.
        if (!jarThere)
            QVERIFY(QFile::remove(tree.file(QString(cardStorage) + "/Chess.jar")));
        auto window = openWindow();
        QVERIFY(window);
        PopupWatch watch;
        // Turning to the card page once is enough, as it stays in front between the two exports.
        QVERIFY(KeyDriver::pressAll(QStringList{"Right"}));
        // Export is the menu's first entry: SoftLeft opens the menu, one Return chooses it, the
        // other closes the note.
        for (int time = 0; time < 2; ++time)
            QVERIFY(KeyDriver::pressAll(QStringList{"SoftLeft", "Return", "Return"}));
        QCOMPARE(watch.seen, (QStringList{note, note}));
        // A file that does not exist reads as empty, so a failed export must not leave a filled
        // copy behind.
        QCOMPARE(tree.read("/mmc/movinand1/Programs/J/Chess.jar"),
                 jarThere ? QByteArray("PK chess") : QByteArray());
    }

    // Every card suite of the sample handset can be uninstalled: the others are still listed
    // at the next start.
    void uninstallingAnySampleCardSuiteKeepsTheOthers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("first") << 0 << QStringList{"Шашки", "Reversi"};
        QTest::newRow("middle") << 1 << QStringList{"Chess", "Reversi"};
        QTest::newRow("last") << 2 << QStringList{"Chess", "Шашки"};
    }
    void uninstallingAnySampleCardSuiteKeepsTheOthers()
    {
        QFETCH(int, row);
        QFETCH(QStringList, left);
        FixtureTree tree(sampleJavaFiles());
        // Welcome, and keep the phone suite that lost its picture.
        const QStringList start{"Return", "SoftRight"};
        // The same keys serve both starts: the phone suite is kept each time, so the question
        // about it comes again.
        auto window = openWindow(start);
        QVERIFY(window);
        QCOMPARE(rowNames(cardListOf(window)), (QStringList{"Chess", "Шашки", "Reversi"}));
        // Row 2 gives Right, Down, Down: one key for the page and one for each row passed.
        QStringList keys{"Right"};
        for (int i = 0; i < row; ++i)
            keys << "Down";
        QVERIFY(KeyDriver::pressAll(keys + QStringList{"SoftLeft", "Down", "Return", "Return"}));
        QCOMPARE(rowNames(cardListOf(window)), left);
        // The old window is destroyed before the next is made. A bare assignment would build the
        // second while the first still lived.
        window.reset();
        window = openWindow(start);
        QVERIFY(window);
        // The second window knows only what is on disk, so this shows that the uninstall left an
        // index and registry that still read well.
        QCOMPARE(rowNames(cardListOf(window)), left);
    }

    // Selecting a row runs the VM with the suite's number in the catalogue's working folder;
    // keys pressed while it runs are not acted on.
    void runsTheSuiteInTheJavaVmAndWaits()
    {
        FixtureTree tree(handsetWith());
        tree.makeFolder("/usr/SYSjava");
        QVERIFY(QFile::link(qEnvironmentVariable("HANDSET_APPS_DIR") + "/kvm/kvm",
                            tree.file("/usr/SYSjava/kvm")));
        auto window = openWindow();
        QVERIFY(window);
        QVERIFY(KeyDriver::pressAll(QStringList{"Down"}));
        bool keyPressedWhileRunning = false;
        // Plays the user while the VM runs. It works on a timer because the test itself is then
        // held up in the pressAll() that started the suite.
        QTimer endVm;
        connect(&endVm, &QTimer::timeout, this, [&] {
            const QList<pid_t> vms = runningVms();
            // Waits until the process exists and has written its log, so it is not told to quit
            // before the log can be checked.
            if (vms.isEmpty() || tree.read("/var/log/kvm.log").isEmpty())
                return;
            // The first tick that finds the VM ready presses Down, and a later one ends the VM, so
            // the key arrives while it still runs. If the key could not be posted, the next tick
            // tries again.
            if (!keyPressedWhileRunning) {
                keyPressedWhileRunning = KeyDriver::detail::postToFocusWindow(Qt::Key_Down);
                return;
            }
            // The VM listens on a channel named after its process id, so exactly this one is told
            // to quit.
            QCopChannel::send("EZX/Application/" + QByteArray::number(vms.first()), "quickQuit()");
        });
        endVm.start(50);
        QVERIFY(KeyDriver::pressAll(QStringList{"Return"}));
        endVm.stop();
        QVERIFY(keyPressedWhileRunning);
        const QList<QByteArray> logged = tree.read("/var/log/kvm.log").trimmed().split('\t');
        // The fields are the working folder, the suite's name and the two arguments. A second
        // launch would add to the log and so lengthen the list.
        QCOMPARE(logged, (QList<QByteArray>{phoneStorage, "Судоку", "-launch", "00002"}));
        // Down had put the cursor on row 1 before the launch. Had the key pressed meanwhile been
        // acted on, it would stand on row 2.
        QCOMPARE(phoneListOf(window)->currentItem(), 1);
    }
};

// The window needs the handset's own application class, since openWindow() hands it the main
// widget through ZApplication::instance().
HANDSET_TEST_MAIN(ZApplication, TestCorvidWindow)
#include "test_window.moc"
