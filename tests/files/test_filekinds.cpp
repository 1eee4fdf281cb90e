// Every reader of a file whose content comes from outside, given a FIFO, a folder or a file
// past the size limit in place of its file: it returns at once with what it gives for a missing
// file, and a regular file of the same content still reads.

#include "fixturetree.h"
#include "handsettest.h"

#include "look/picturefile.h"
#include "menuconf.h"
#include "registries.h"
#include "registryrecords.h"
#include "regularfile.h"
#include "zconfig.h"

#include <QApplication>
#include <QBuffer>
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

QByteArray pngBytes()
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// What a caller sees of the file of that name at a handset path.
struct Reader {
    QString name;
    QByteArray content;
    std::function<QString(const QString &handsetPath, const QString &hostPath)> seen;
};

// The map's key names the row and finds the reader again inside the test, so just a string has to
// pass through the data table. Each `seen` turns its result into text, which lets one comparison
// serve readers that return quite different things.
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
              // Two functions read this registry. Joining both counts into one text makes the
              // comparison with a missing file fail if either of them still reads it.
              const QList<Registries::Entry> entries = Registries::readEntries(handset);
              return QString::number(entries.size()) + ' ' +
                     QString::number(Registries::readLines(handset).size());
          }}},
        {"picture",
         {"picture.png", pngBytes(),
          [](const QString &, const QString &host) {
              const QSize size = pictureFile(host).size();
              return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
          }}},
        {"power menu settings",
         {"conf.ini", "width0=84\n",
          [](const QString &, const QString &host) {
              // ini_soft() takes no path, so the file's folder becomes the current one for the
              // call. The current folder belongs to the whole process, hence the way back before
              // the next row runs.
              const QString previous = QDir::currentPath();
              QDir::setCurrent(QFileInfo(host).path());
              const int width = ini_soft().width0;
              QDir::setCurrent(previous);
              return QString::number(width);
          }}},
    };
}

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
};

HANDSET_TEST_MAIN(QApplication, TestFileKinds)
#include "test_filekinds.moc"
