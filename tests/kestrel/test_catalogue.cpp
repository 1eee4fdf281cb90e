/*
 * Checks how task rows get their names and pictures: native rows from registry files, Java rows
 * from MIDlet index files and suite folders. The catalogue tests write those files into a
 * temporary handset tree first, call startIn() to load settings and catalogue from it, and then
 * pass hand-made tasks to Nativ() or LoadIMG(). The result is read from the row's name and the
 * width of its picture, because the pictures differ in size by source. The settings and the
 * catalogue are members of the test object, so startIn() has to reload them for the tree in use.
 */
#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "fixturetree.h"
#include "handsettest.h"
#include "kestrel/model/catalogue.h"
#include "kestreltest.h"
#include "ui/listicon.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
const QString sysRegistry = "/usr/data_resource/preloadapps/SysRegistry";
const QString cardRegistry = "/mmc/mmca1/.system/java/CardRegistry";
const QString phoneIndex = "/ezxlocal/download/mystuff/.system/java/JAMInfo/index";
// Ends in a slash, so the tests append folder names such as DownloadApps/MIDlet00007 directly.
const QString phoneMidlets = "/ezxlocal/download/mystuff/.system/java/";

// The program's own folder, with list pictures of sizes that tell them apart.
struct ProgramFolder {
    // The member dir is built before this body runs, so its path is ready although it is declared
    // further down.
    ProgramFolder()
    {
        // Both sizes lie below the list size of 19, so neither picture is scaled, and no picture
        // in the handset tree uses 12 or 13.
        writePicture(dir.path() + "/img/app.png", 12);
        writePicture(dir.path() + "/img/java.png", 13);
    }
    QTemporaryDir dir;
};

// A copy of the sample handset tree, its links kept as they are (all relative, inside the
// tree) but the one to the host's "/proc".
void copySampleTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // Hidden is needed because the Java data lies under ".system". NoDotAndDotDot keeps the
    // recursion from entering the folder itself or its parent.
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = to + '/' + entry.fileName();
        // Tested before isDir(), which follows links: a link to a folder would otherwise be copied
        // as a real folder.
        if (entry.isSymLink()) {
            // symLinkTarget() gives an absolute path, so the link is made relative again below.
            // With from = /s/a, a link to ../b reads as /s/b and is stored as ../b, which then
            // stays inside the copy.
            const QString link = QFile::symLinkTarget(entry.filePath());
            if (link != QLatin1String("/proc"))
                QFile::link(QDir(from).relativeFilePath(link), target);
        } else if (entry.isDir()) {
            copySampleTree(entry.filePath(), target);
        } else {
            QFile::copy(entry.filePath(), target);
        }
    }
}

// A task as the scan gives it: the name of its row is its short name, or a Java task's
// command line.
Task taskOf(Task::Kind kind, const QString &text)
{
    Task task;
    task.kind = kind;
    task.cmdline = text;
    task.name = text;
    // The picture a row starts with, 13 wide for Java and 12 for native, so a row that was left
    // alone can be told by its width.
    task.icon = {TaskIcon::OwnPicture, kind == Task::JavaTask ? "/img/java.png" : "/img/app.png"};
    return task;
}
} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> program;
    ZLanguage language;

    // A pointer, because startIn() makes new settings once the tree's files are in place.
    std::unique_ptr<ZSettings> settings;
    Catalogue catalogue;

    // The settings and the catalogue as the program reads them at start.
    void startIn(const FixtureTree &)
    {
        // The tree argument is not read; it only makes the caller have one. Settings come first,
        // since the card's Java folder name found in them is needed for the name list.
        settings = std::make_unique<ZSettings>(language, program->dir.path() + "/kestrel");
        catalogue.buildIconList();
        catalogue.buildJavaNameList(settings->javaFolderInSD);
    }
    // Call startIn() first: settings is null until then.
    QPixmap iconOf(const Task &task) const { return taskIcon(task.icon, settings->appDir); }

private Q_SLOTS:
    // Qt Test runs this before each data row, so a row gets a fresh program folder and the
    // previous one is deleted.
    void init() { program = std::make_unique<ProgramFolder>(); }

    void nativeRowsTakeTheirCatalogueEntry_data()
    {
        // A null array means that the registry file is not written at all.
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("iconSize"); // 12: the scan's own app picture

        const QByteArray viewer = "[v]\nExec=viewer\nName=Viewer\nSimpleIcon=/icons/v.png\n";
        QTest::newRow("card entry: its Exec holds the name")
            << QByteArray("[c]\nExec=/mmc/mmca1/apps/notes/notes\nName=Notes\n"
                          "SimpleIcon=/icons/v.png\n")
            << QByteArray() << "notes"
            << "Notes" << 16;
        // The path ends in "notes" but does not equal it, so both the name and the 12 wide picture
        // stay. The same kind of path matches in the card registry above.
        QTest::newRow("system entry: only the whole Exec")
            << QByteArray()
            << QByteArray("[s]\nExec=/usr/SYSqtapp/notes/notes\nName=Notes\n"
                          "SimpleIcon=/icons/v.png\n")
            << "notes"
            << "notes" << 12;
        QTest::newRow("system entry equal to the name") << QByteArray() << viewer << "viewer"
                                                        << "Viewer" << 16;
        // The expected name equals the process text, so only the width of 12 shows that the entry
        // did not match.
        QTest::newRow("case counts") << QByteArray() << viewer << "Viewer"
                                     << "Viewer" << 12;
        // The picture is 48 wide and comes out at the list size, 19.
        QTest::newRow("BigIcon when SimpleIcon is empty")
            << QByteArray() << QByteArray("[v]\nExec=viewer\nName=Viewer\nBigIcon=/icons/big.png\n")
            << "viewer"
            << "Viewer" << 19;
        QTest::newRow("no icon at all: not in the catalogue")
            << QByteArray() << QByteArray("[v]\nExec=viewer\nName=Viewer\n") << "viewer"
            << "viewer" << 12;
        QTest::newRow("AppType 1 ignored")
            << QByteArray()
            << QByteArray("[v]\nAppType=1\nExec=viewer\nName=Viewer\n"
                          "SimpleIcon=/icons/v.png\n")
            << "viewer"
            << "viewer" << 12;
        // Both entries use the same picture, so the name alone decides which one won.
        QTest::newRow("system entry wins over the card's")
            << QByteArray("[c]\nExec=viewer\nName=Card viewer\nSimpleIcon=/icons/v.png\n") << viewer
            << "viewer"
            << "Viewer" << 16;
        QTest::newRow("empty name keeps the row's, icon taken")
            << QByteArray() << QByteArray("[v]\nExec=viewer\nSimpleIcon=/icons/v.png\n") << "viewer"
            << "viewer" << 16;
        // The entry still matches and gives its name; only the picture falls back.
        QTest::newRow("icon file missing: the program's app picture")
            << QByteArray() << QByteArray("[v]\nExec=viewer\nName=Viewer\nSimpleIcon=/none.png\n")
            << "viewer"
            << "Viewer" << 12;
        QTest::newRow("UTF-8 name")
            << QByteArray()
            << QByteArray("[v]\nExec=viewer\nName=Перегляд\nSimpleIcon=/icons/v.png\n") << "viewer"
            << "Перегляд" << 16;
    }
    void nativeRowsTakeTheirCatalogueEntry()
    {
        QFETCH(QByteArray, card);
        QFETCH(QByteArray, system);
        QFETCH(QString, process);
        QFETCH(QString, name);
        QFETCH(int, iconSize);

        FixtureTree tree;
        if (!card.isNull())
            tree.write(cardRegistry, card);
        if (!system.isNull())
            tree.write(sysRegistry, system);
        writePicture(tree.file("/icons/v.png"), 16);
        writePicture(tree.file("/icons/big.png"), 48);
        startIn(tree);

        // The Java task carries the same text, so a match made without looking at the kind would
        // change it too.
        Tasks tasks{taskOf(Task::NativeTask, process), taskOf(Task::JavaTask, process)};
        // Copied before Nativ() changes the list in place.
        const Task java = tasks[1];
        catalogue.Nativ(tasks);
        QCOMPARE(tasks[0].name, name);
        QCOMPARE(iconOf(tasks[0]).width(), iconSize);
        QCOMPARE(iconOf(tasks[0]).height(), iconSize);
        QCOMPARE(tasks[1].name, java.name); // Java tasks are LoadIMG's
        QCOMPARE(tasks[1].icon, java.icon);
    }

    void javaRowsTakeTheirMidletNameAndIcon_data()
    {
        QTest::addColumn<QString>("cmdline");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("iconSize");

        // 42 is filled with zeros to 00042. No index line has that number, so the name is built
        // from it and the default picture stays.
        QTest::newRow("unknown number padded to five") << "/usr/SYSjava/kvm -launch 42"
                                                       << "Java ID:'00042'" << 13;
        // Several spaces before the number and an option after it must not disturb the reading.
        // The picture is 32 wide and is scaled to 19.
        QTest::newRow("known number, phone icon scaled") << "/usr/SYSjava/kvm -launch   00007 -more"
                                                         << "Шахи" << 19;
        // This index line has just two fields, which is enough for a name. The picture comes from
        // SystemApps, not DownloadApps.
        QTest::newRow("preinstalled icon kept small") << "kvm -launch 00008"
                                                      << "Clock" << 16;
        QTest::newRow("card index and icon") << "kvm -launch 00009"
                                             << "Card game" << 17;
        QTest::newRow("six digits not shortened") << "kvm -launch 123456"
                                                  << "Java ID:'123456'" << 13;
        // The text is already five characters long, so no zeros are added.
        QTest::newRow("a path in the number: the default picture, name looked up")
            << "kvm -launch /../x"
            << "Java ID:'/../x'" << 13;
        QTest::newRow("no -launch: left alone") << "kvm -version"
                                                << "kvm -version" << 13;
    }
    void javaRowsTakeTheirMidletNameAndIcon()
    {
        QFETCH(QString, cmdline);
        QFETCH(QString, name);
        QFETCH(int, iconSize);

        FixtureTree tree({{"/mmc/mmca1/.system/java_CARD01/JAMInfo/index",
                           "00009||Card game||Vendor||1.0||/mmc/mmca1/x||game\n"},
                          {phoneIndex, "00007||Шахи||Vendor||1.0||/ezxlocal/x||chess\n"
                                       "00008||Clock\n"}});
        writePicture(tree.file(phoneMidlets + "DownloadApps/MIDlet00007/Files/MIDlet-1.png"), 32);
        writePicture(tree.file(phoneMidlets + "SystemApps/MIDlet00008/Files/MIDlet-1.png"), 16);
        writePicture(tree.file("/mmc/mmca1/.system/java_CARD01/DownloadApps/MIDlet00009/Files/"
                               "MIDlet-1.png"),
                     17);
        // Where "/../x" would lead if it went into a path.
        tree.makeFolder(phoneMidlets + "DownloadApps/MIDlet/");
        // MIDlet/../x leads here because the MIDlet folder exists. A width of 18 would show that
        // the path was followed, 13 that it was not.
        writePicture(tree.file(phoneMidlets + "DownloadApps/x/Files/MIDlet-1.png"), 18);
        startIn(tree);
        // Without this folder name the row for 00009 could find neither its index nor its picture.
        QCOMPARE(settings->javaFolderInSD, QString("java_CARD01"));

        Tasks tasks{taskOf(Task::JavaTask, cmdline)};
        catalogue.LoadIMG(tasks, *settings);
        QCOMPARE(tasks[0].name, name);
        QCOMPARE(iconOf(tasks[0]).width(), iconSize);
    }

    // Every MIDlet of the sample handset tree shows, while it runs, the icon in its suite's
    // folder (field 5 of its index line), as the Java manager knows the suite.
    void sampleTreeMidletsShowTheirSuitesIcons()
    {
        FixtureTree tree;
        copySampleTree(QStringLiteral(HANDSET_SOURCE_DIR "/data/handset"), tree.root());
        startIn(tree);
        QVERIFY(!settings->javaFolderInSD.isEmpty());
        int withIcon = 0;
        for (const QString &index :
             {phoneIndex, "/mmc/mmca1/.system/" + settings->javaFolderInSD + "/JAMInfo/index"}) {
            const QStringList lines = QString::fromUtf8(tree.read(index)).split('\n');
            for (const QString &line : lines) {
                const QStringList fields = line.split("||");
                // Skips lines without a folder field, such as the empty piece after the last
                // newline, so that fields[4] is never out of range.
                if (fields.size() < 5)
                    continue;
                const QString icon = tree.file(fields[4] + "/Files/MIDlet-1.png");
                Tasks tasks{taskOf(Task::JavaTask, "kvm -launch " + fields[0])};
                catalogue.LoadIMG(tasks, *settings);
                QCOMPARE(tasks[0].name, fields[1]);
                // A suite may lack a picture; its name has been checked by now.
                if (!QFile::exists(icon))
                    continue;
                ++withIcon;
                const QImage shown = iconOf(tasks[0]).toImage();
                // QImage comparison takes the pixel format into account, so the expected picture
                // is converted to the format of the one shown.
                QCOMPARE(shown,
                         fitListIcon(QPixmap(icon)).toImage().convertToFormat(shown.format()));
            }
        }
        // Keeps the test from passing without having compared pictures.
        QVERIFY(withIcon >= 2);
    }

    void javaIconsSwitchedOffShowTheDefault()
    {
        FixtureTree tree;
        writePicture(tree.file(phoneMidlets + "DownloadApps/MIDlet00007/Files/MIDlet-1.png"), 16);
        startIn(tree);
        // Set after startIn(), which would replace the settings object. The picture does exist, so
        // a width of 13 comes from the switch and not from a missing file.
        settings->showJavaIcon = false;
        Tasks tasks{taskOf(Task::JavaTask, "kvm -launch 7")};
        catalogue.LoadIMG(tasks, *settings);
        QCOMPARE(iconOf(tasks[0]).width(), 13);
    }

    // The trace names each icon by its handset path, and a picture to be scaled says so; a
    // suite's picture in another format than its name says is read all the same.
    void iconTrace_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("list size") << 16 << QByteArray("PNG") << QByteArray();
        QTest::newRow("scaled") << 32 << QByteArray("PNG") << QByteArray("Mashtab Image\n");
        QTest::newRow("BMP named .png, scaled")
            << 32 << QByteArray("BMP") << QByteArray("Mashtab Image\n");
        QTest::newRow("JPEG named .png, list size") << 16 << QByteArray("JPEG") << QByteArray();
    }
    void iconTrace()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, after);
        const QString icon = phoneMidlets + "DownloadApps/MIDlet00007/Files/MIDlet-1.png";
        FixtureTree tree;
        writePicture(tree.file(icon), size, format.constData());
        startIn(tree);
        Tasks tasks{taskOf(Task::JavaTask, "kvm -launch 7")};
        // Starts after startIn(), so that output from loading stays out of the exact comparison
        // below.
        StdoutCapture out;
        catalogue.LoadIMG(tasks, *settings);
        QCOMPARE(out.text(), "java name: Repleace name\nLoadIMG: " + icon.toLatin1() + "\n" +
                                 after + "java name: end repleace \n");
        // 32 gives 19 and 16 stays 16: pictures are scaled down, never up.
        QCOMPARE(iconOf(tasks[0]).size(),
                 QSize(qMin(size, listIconSize), qMin(size, listIconSize)));
    }

    void indexLaterLinesAndPhoneWin()
    {
        // Three lines compete for 00001. The card's "Card" gives way to the phone's "First", and
        // that to the later "Phone"; the line without a separator adds nothing.
        FixtureTree tree({{"/mmc/mmca1/.system/java_C/JAMInfo/index", "00001||Card||v\n"},
                          {phoneIndex, "00001||First||v\n00001||Phone\nno separator\n"}});
        startIn(tree);
        QCOMPARE(catalogue.javaNameMap.value("00001"), QString("Phone"));
        // The catalogue has been loaded by earlier tests too, so one entry also means that their
        // names were dropped.
        QCOMPARE(catalogue.javaNameMap.size(), 1);
    }

    void listIconRule_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QSize>("size");
        QTest::newRow("small file kept") << "/icons/a.png" << QSize(16, 16);
        QTest::newRow("large file scaled, aspect not kept") << "/icons/wide.png" << QSize(19, 19);
        QTest::newRow("missing file: the fallback") << "/icons/none.png" << QSize(12, 12);
        QTest::newRow("empty value: the fallback") << "" << QSize(12, 12);
    }
    void listIconRule()
    {
        QFETCH(QString, value);
        QFETCH(QSize, size);
        FixtureTree tree;
        writePicture(tree.file("/icons/a.png"), 16);
        // Made by hand because the picture must not be square: 40 by 20 becomes 19 by 19, where
        // keeping the aspect would give a lower height.
        QImage wide(40, 20, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(tree.file("/icons/wide.png")));
        // Needs no startIn(): the fallback is found through the program folder passed in, and its
        // 12 wide picture marks its use.
        QCOMPARE(loadListIcon(value, "/img/app.png", program->dir.path() + "/").size(), size);
    }
};

// QPixmap needs a GUI application object, so a QCoreApplication would not do here.
HANDSET_TEST_MAIN(QApplication, TestCatalogue)
#include "test_catalogue.moc"
