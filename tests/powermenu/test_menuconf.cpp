/*
 * Checks how the menu's numbers are read from conf.ini, one key at a time through getintformini()
 * and as a whole through ini_soft(). The latter takes no path, so readInFolder changes the working
 * directory around the call, and values() turns the resulting structure into a list that can be
 * compared. A further test takes the delivered conf.ini and picture from the folder named by
 * HANDSET_APPS_DIR and compares the configured rectangles with the frames in the picture.
 */
#include "handsettest.h"
#include "menuconf.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <climits>

namespace
{

// The lists of expected values depend on this order, which is not the order of the lines in the
// file. A field added here also changes the 13 in noFileGivesZeros.
QList<int> values(const MenuConf &c)
{
    return {c.icon0_y, c.icon1_y,  c.width0,   c.width1,  c.height0, c.height1,   c.reflash_x,
            c.shut_x,  c.reboot_x, c.cancel_x, c.start_x, c.start_y, c.line_color};
}

// Runs ini_soft() in a fresh working directory holding conf.ini with contents, or none.
MenuConf readInFolder(const QByteArray *contents)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // A null pointer means no file at all; a pointer to an empty array would create an empty file.
    if (contents) {
        // Closed, and so written out, at the end of this block, before ini_soft() reads it.
        QFile file(QStringLiteral("conf.ini"));
        file.open(QIODevice::WriteOnly);
        file.write(*contents);
    }
    const MenuConf conf = ini_soft();
    // Set back before dir goes out of scope and removes the folder.
    QDir::setCurrent(previous);
    return conf;
}

// Whether a frame is drawn along r's outline in picture: at the middle of each edge the
// pixel differs from its neighbours just inside and just outside.
bool framed(const QImage &picture, const QRect &r)
{
    // right() and bottom() are the last pixels inside the rectangle: for x 30 and width 50,
    // right() is 79 and the centre's x is 54.
    const QPoint centre = r.center();
    const struct {
        QPoint edge, outward;
    } edges[] = {{{centre.x(), r.top()}, {0, -1}},
                 {{centre.x(), r.bottom()}, {0, 1}},
                 {{r.left(), centre.y()}, {-1, 0}},
                 {{r.right(), centre.y()}, {1, 0}}};
    for (const auto &e : edges) {
        const QRgb on = picture.pixel(e.edge);
        // Both neighbours must lie within the picture, so r has to keep at least one pixel away
        // from its border.
        if (on == picture.pixel(e.edge + e.outward) || on == picture.pixel(e.edge - e.outward))
            return false;
    }
    return true;
}

} // namespace

class TestMenuConf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void value_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("expected");

        const QByteArray x40(40, 'x');
        QTest::newRow("plain") << QByteArray("width0=40\n") << QByteArray("width0") << 40;
        // The blank is the one separator skipped; the number would then have to start at "=",
        // which gives 0.
        QTest::newRow("blank before =") << QByteArray("width0 = 40\n") << QByteArray("width0") << 0;
        QTest::newRow("any one separator")
            << QByteArray("width0:40\n") << QByteArray("width0") << 40;
        QTest::newRow("only one skipped")
            << QByteArray("width0==40\n") << QByteArray("width0") << 0;
        QTest::newRow("comment ignored, later line counts")
            << QByteArray("#width0=5\nwidth0=40\n") << QByteArray("width0") << 40;
        QTest::newRow("first line wins")
            << QByteArray("width0=1\nwidth0=2\n") << QByteArray("width0") << 1;
        // "start_x" is also found inside "restart_x", and that line comes first, so the result is
        // 9 and not 3.
        QTest::newRow("key inside a longer word")
            << QByteArray("restart_x=9\nstart_x=3\n") << QByteArray("start_x") << 9;
        QTest::newRow("key after other text")
            << QByteArray("the shut_x=120 field\n") << QByteArray("shut_x") << 120;
        QTest::newRow("negative") << QByteArray("width0=-12\n") << QByteArray("width0") << -12;
        QTest::newRow("plus sign") << QByteArray("width0=+8\n") << QByteArray("width0") << 8;
        QTest::newRow("blanks, stops at other text")
            << QByteArray("width0=  7x\n") << QByteArray("width0") << 7;
        QTest::newRow("no digits") << QByteArray("width0=abc\n") << QByteArray("width0") << 0;
        QTest::newRow("empty value") << QByteArray("width0=\n") << QByteArray("width0") << 0;
        QTest::newRow("CRLF line") << QByteArray("width0=40\r\n") << QByteArray("width0") << 40;
        QTest::newRow("no line names it") << QByteArray("height0=5\n") << QByteArray("width0") << 0;
        // The value has 20 characters; the first 19 are eighteen zeros and the "4", so the "2" is
        // lost.
        QTest::newRow("at most 19 characters")
            << QByteArray("width0=" + QByteArray(18, '0') + "42\n") << QByteArray("width0") << 4;
        QTest::newRow("beyond int")
            << QByteArray("line_color=99999999999\n") << QByteArray("line_color") << INT_MAX;
        // Lines are read in pieces of 49 characters: 40 fillers and the 7 of "width0=" leave room
        // for "12" only.
        QTest::newRow("value cut at the 49th character")
            << QByteArray(x40 + "width0=12345\n") << QByteArray("width0") << 12;
        QTest::newRow("key at the start of the second piece")
            << QByteArray(QByteArray(49, 'x') + "width0=40\n") << QByteArray("width0") << 40;
        // The first piece ends in "widt" and the second starts with "h0=40", so neither holds the
        // key.
        QTest::newRow("key split across pieces")
            << QByteArray(QByteArray(45, 'x') + "width0=40\n") << QByteArray("width0") << 0;
        // 43 fillers and the key fill the piece exactly; the separator and the number fall into
        // the next one.
        QTest::newRow("key ends the piece")
            << QByteArray(QByteArray(43, 'x') + "width0=40\n") << QByteArray("width0") << 0;
        // "#" and 48 fillers fill the first piece. The second does not start with "#", so it is
        // read as an ordinary line.
        QTest::newRow("long comment's second piece counts")
            << QByteArray("#" + QByteArray(48, 'x') + "width0=40\n") << QByteArray("width0") << 40;
        QTest::newRow("empty file") << QByteArray() << QByteArray("width0") << 0;
    }
    void value()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, key);
        QFETCH(int, expected);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(contents);
        // The file is still open with its position at the end after the write, so the reader
        // itself must start from the beginning.
        QCOMPARE(getintformini(file, key.constData()), expected);
    }

    void readsEveryKey()
    {
        const QByteArray contents = "# menu layout\n"
                                    "line_color=16711680\n"
                                    "icon0_y=1\nicon1_y=2\nwidth0=3\nwidth1=4\nheight0=5\n"
                                    "height1=6\nreflash_x=7\nshut_x=8\nreboot_x=9\n"
                                    "cancel_x=10\nstart_x=11\nstart_y=12\n";
        // Each key has its own number, so two swapped fields would show. The colour is first in
        // the file but last here, as in values().
        const QList<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16711680};
        QCOMPARE(values(readInFolder(&contents)), expected);
    }

    // The delivered conf.ini puts each highlight exactly on a field drawn in vellum.png.
    void deliveredConfDescribesThePicture()
    {
        const QString data =
            qEnvironmentVariable("HANDSET_APPS_DIR") + QStringLiteral("/powermenu/");
        const QImage picture(data + "vellum.png");
        QVERIFY(!picture.isNull());
        QFile file(data + "conf.ini");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        const MenuConf c = readInFolder(&contents);
        // The whole picture, placed at its start offset, must fit an area of 320 by 240 pixels.
        QVERIFY(
            QRect(0, 0, 320, 240).contains(QRect(QPoint(c.start_x, c.start_y), picture.size())));
        const struct {
            const char *name;
            QRect field;
        } fields[] = {{"flash mode", {c.reflash_x, c.icon0_y, c.width0, c.height0}},
                      {"power off", {c.shut_x, c.icon0_y, c.width0, c.height0}},
                      {"restart", {c.reboot_x, c.icon0_y, c.width0, c.height0}},
                      {"cancel", {c.cancel_x, c.icon1_y, c.width1, c.height1}}};
        for (const auto &f : fields) {
            // The rectangle shrunk by one pixel on each side guarantees framed() an outer
            // neighbour at every edge, so this check has to come first.
            QVERIFY2(picture.rect().adjusted(1, 1, -1, -1).contains(f.field), f.name);
            QVERIFY2(framed(picture, f.field), f.name);
        }
    }

    void noFileGivesZeros() { QCOMPARE(values(readInFolder(nullptr)), QList<int>(13, 0)); }
};

// QImage works without a GUI application, so the core application class is enough here.
HANDSET_TEST_MAIN(QCoreApplication, TestMenuConf)
#include "test_menuconf.moc"
