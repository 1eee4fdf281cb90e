// Every reader of a file whose content comes from outside, given a FIFO, a folder or a file
// past the size limit in place of its file: it returns at once with what it gives for a missing
// file, and a regular file of the same content still reads.

#include "fixturetree.h"
#include "handsettest.h"
#include "platform/appendfile.h"
#include "platform/filereplace.h"

#include "look/picturefile.h"
#include "menuconf.h"
#include "platform/registries.h"
#include "platform/registryrecords.h"
#include "platform/regularfile.h"
#include "platform/zconfig.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The test data carries a kind as an int, and the switch in the test casts it back, so the enum
// needs no registration with Qt's type system.
enum class Kind { Regular, Fifo, Folder, Huge };

// What a caller sees of the file of that name at a handset path.
struct Reader {
    QString name;
    QByteArray content;
    std::function<QString(const QString &handsetPath, const QString &hostPath)> seen;
};

QMap<QString, Reader> readers()
{
    return {
        {"configuration",
         {"settings.cfg", "[G]\nK = v\n",
          [](const QString &, const QString &host) {
              return ZConfig(ZConfig::OwnFile{host}, false).readEntry("G", "K", "default");
          }}},
        {"registry",
         {"registry", "[a]\nAppID = {a}\nName = App\n",
          [](const QString &handset, const QString &) {
              const QList<Registries::Entry> entries = Registries::readEntries(handset);
              return QString::number(entries.size()) + ' ' +
                     QString::number(Registries::readLines(handset).size());
          }}},
        {"picture",
         {"picture.png", pngBytes(4, 3),
          [](const QString &, const QString &host) {
              const QSize size = pictureFile(host).size();
              return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
          }}},
        {"power menu settings",
         {"conf.ini", "width0=84\n",
          [](const QString &, const QString &host) {
              const QString previous = QDir::currentPath();
              QDir::setCurrent(QFileInfo(host).path());
              const int width = ini_soft().width0;
              QDir::setCurrent(previous);
              return QString::number(width);
          }}},
    };
}

// Writers that may make the file they write; true when they say it is written.
QMap<QString, std::function<bool(const QString &host)>> writers()
{
    return {
        {"record or log",
         [](const QString &host) {
             const int fd = AppendFile::open(host);
             const bool written = fd >= 0 && ::write(fd, "line\n", 5) == 5;
             if (fd >= 0)
                 ::close(fd);
             return written;
         }},
        {"configuration",
         [](const QString &host) {
             ZConfig file(ZConfig::OwnFile{host}, false);
             file.writeEntry("G", "K", "v");
             return file.flush();
         }},
        {"configuration made empty at once",
         [](const QString &host) {
             const ZConfig file(ZConfig::OwnFile{host}, true);
             struct stat st {
             };
             return ::lstat(QFile::encodeName(host).constData(), &st) == 0 && S_ISREG(st.st_mode);
         }},
        {"replaced file",
         [](const QString &host) { return FileReplace::replace(host, "1\n", true); }},
    };
}

enum class Place { Nothing, DanglingLink, Fifo };

} // namespace

class TestFileKinds : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readersTakeOnlyRegularFilesOfSaneSize_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("read");
        for (const QString &reader : readers().keys()) {
            const QByteArray name = reader.toUtf8();
            QTest::newRow(name + ", regular file") << reader << int(Kind::Regular) << true;
            QTest::newRow(name + ", FIFO") << reader << int(Kind::Fifo) << false;
            QTest::newRow(name + ", folder") << reader << int(Kind::Folder) << false;
            QTest::newRow(name + ", past the limit") << reader << int(Kind::Huge) << false;
        }
    }
    // The reader runs twice on one path: first while nothing is there, then with the row's kind in
    // place. The expected value is thus measured for each reader rather than written down, and the
    // first call has to stay ahead of the switch.
    void readersTakeOnlyRegularFilesOfSaneSize()
    {
        QFETCH(QString, reader);
        QFETCH(int, kind);
        QFETCH(bool, read);
        const Reader r = readers().value(reader);
        FixtureTree tree;
        // mkfifo() makes no parent folders, so this one must exist beforehand.
        tree.makeFolder("/mmc/mmca1/files");
        const QString placeFor = "/mmc/mmca1/files/" + r.name;
        const QString host = tree.file(placeFor);
        const QString missing = r.seen(placeFor, host);
        switch (Kind(kind)) {
        case Kind::Regular:
            tree.write(placeFor, r.content);
            break;
        case Kind::Fifo:
            // Nothing ever writes to this FIFO, so a reader that opened it in the ordinary
            // blocking way would hang here instead of failing.
            QCOMPARE(::mkfifo(QFile::encodeName(host).constData(), 0644), 0);
            break;
        case Kind::Folder:
            // A file written below the name turns the name itself into a folder.
            tree.write(placeFor + "/inside", r.content);
            break;
        case Kind::Huge:
            // The content first, then a hole up to one byte past the limit.
            tree.write(placeFor, r.content);
            // The valid content in front matters: a reader that ignored the length could find it
            // and differ from `missing`.
            QCOMPARE(::truncate(QFile::encodeName(host).constData(), RegularFile::maxBytes + 1), 0);
            break;
        }
        const QString seen = r.seen(placeFor, host);
        if (read)
            QVERIFY2(seen != missing, qPrintable(seen));
        else
            QCOMPARE(seen, missing);
    }

    // A name where the file is made: where nothing is, it is made there; a dangling link or a
    // FIFO at the name fails the write at once, and nothing appears where the link points.
    void writersCreateNothingThroughALink_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("written");
        for (const QString &writer : writers().keys()) {
            const QByteArray name = writer.toUtf8();
            QTest::newRow(name + ", nothing there") << writer << int(Place::Nothing) << true;
            QTest::newRow(name + ", dangling link") << writer << int(Place::DanglingLink) << false;
            QTest::newRow(name + ", FIFO") << writer << int(Place::Fifo) << false;
        }
    }
    void writersCreateNothingThroughALink()
    {
        QFETCH(QString, writer);
        QFETCH(int, place);
        QFETCH(bool, written);
        FixtureTree tree;
        tree.makeFolder("/ezxlocal/files");
        tree.makeFolder("/elsewhere");
        const QString host = tree.file("/ezxlocal/files/written");
        const QString target = tree.file("/elsewhere/target");
        if (place == int(Place::DanglingLink))
            QVERIFY(QFile::link(target, host));
        else if (place == int(Place::Fifo))
            QCOMPARE(::mkfifo(QFile::encodeName(host).constData(), 0644), 0);

        QCOMPARE(writers().value(writer)(host), written);
        QVERIFY(!QFileInfo::exists(target));
        const QFileInfo at(host);
        QCOMPARE(at.isSymLink(), place == int(Place::DanglingLink));
        if (place == int(Place::Nothing))
            QVERIFY(at.isFile());
        else
            QCOMPARE(QDir(tree.file("/ezxlocal/files"))
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot),
                     QStringList{"written"});
    }
};

HANDSET_TEST_MAIN(QApplication, TestFileKinds)
#include "test_filekinds.moc"
