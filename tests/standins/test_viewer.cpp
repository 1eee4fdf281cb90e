/*
 * Checks the viewer's window inside the test process: which pictures and texts it shows, what it
 * says when it can show neither, how it scrolls and which keys close it. Each test builds a
 * fixture tree, opens the viewer on a handset path and then looks at the grabbed pixels, the text
 * page or the window's state. The tree is declared before the viewer, so the files exist when the
 * window opens and the tree outlives it. Picture tests depend on one known colour: the helpers
 * encode it and the checks look for it on the screen.
 */
#include "document.h"
#include "fixturetree.h"
#include "handsettest.h"
#include "keydriver.h"
#include "viewerwindow.h"

#include "application/zapplication.h"
#include "look/zglobal.h"
#include "textpage.h"
#include "widgets/zsoftkey.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <sys/stat.h>

namespace
{

const QColor pictureColour(200, 40, 60);

QImage plainPicture(const QSize &size)
{
    // A new QImage holds uninitialised memory, so the fill must cover it before anything reads a
    // pixel.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(pictureColour);
    return picture;
}

// The buffer writes straight into bytes, so the array is complete once save returns. A format Qt
// has no writer for ends the whole run instead of failing one row.
QByteArray encoded(const QSize &size, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!plainPicture(size).save(&buffer, format, 100))
        qFatal("cannot write a %s picture", format);
    return bytes;
}

// Qt reads GIF but does not write it: a picture of one colour, its pixels coded with a clear
// code before every pair so that every LZW code stays three bits wide.
QByteArray gifPicture(const QSize &size)
{
    QByteArray gif("GIF89a");
    // GIF stores its 16-bit numbers low byte first: 1280 (0x0500) becomes 00 05.
    const auto word = [&gif](int value) {
        gif.append(char(value & 0xff)).append(char(value >> 8));
    };
    word(size.width());
    word(size.height());
    // The length is given because the literal holds zero bytes, where a plain append would stop.
    // The palette that follows has the picture's colour at index 0 and black at index 1, so pixel
    // code 0 means the picture's colour.
    gif.append("\x80\0\0", 3); // a global palette of two colours
    gif.append(char(pictureColour.red())).append(char(pictureColour.green()));
    gif.append(char(pictureColour.blue())).append(3, '\0');
    gif.append(',');
    word(0);
    word(0);
    word(size.width());
    word(size.height());
    gif.append('\0');
    gif.append('\2'); // minimum code size: clear is 4, end 5
    QByteArray codes;
    quint32 pending = 0;
    int bits = 0;
    // Packs three-bit codes from the lowest bit up. At most seven bits wait between calls. The
    // first pair, 4 0 0, makes nine bits: byte 0x04 goes out and one bit stays; the next pair
    // starts at that bit and gives 0x08.
    const auto put = [&](quint32 code) {
        pending |= code << bits;
        for (bits += 3; bits >= 8; bits -= 8, pending >>= 8)
            codes.append(char(pending & 0xff));
    };
    // A decoder adds a table entry for each code after the first one following a clear. The second
    // pixel of a pair adds entry 6; a longer run would fill entry 7 and widen the codes to four
    // bits, which put does not write.
    for (int i = 0; i < size.width() * size.height(); ++i) {
        if (i % 2 == 0)
            put(4);
        put(0);
    }
    put(5);
    // The end code may leave a part of a byte. For 60 x 40 pixels there are 1200 clears, 2400
    // pixels and one end, 3601 codes or 10803 bits: 1350 whole bytes and three bits over.
    if (bits)
        codes.append(char(pending & 0xff));
    // Image data travels in blocks led by a one-byte length, hence at most 255 bytes each. The
    // 1351 bytes of a 60 x 40 picture make five full blocks and one of 76; the zero length after
    // the loop ends the data.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append('\0').append(';');
    return gif;
}

QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "Line " + QByteArray::number(i) + "\n";
    return text;
}

// Compares channel by channel and ignores alpha. For the picture's red of 200, values from 188 to
// 212 pass.
bool near(QColor a, QColor b)
{
    const int tolerance = 12; // JPEG is lossy
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// The viewer's screen as the user sees it, in the window's coordinates.
QImage screen(ViewerWindow &window)
{
    return window.grab().toImage();
}

// Only the corner needs mapping from global to window coordinates; the size is the same in both.
// The result can index the image that screen() returns.
QRect content(const ViewerWindow &window)
{
    const QRect global = ZGlobal::getContentR();
    return QRect(window.mapFromGlobal(global.topLeft()), global.size());
}

// Null when the window has no text page. A hidden page is found too, so finding one does not prove
// that the user sees it.
TextPage *shownText(const ViewerWindow &window)
{
    return window.findChild<TextPage *>();
}

// Whether text line `index` (from 0) of the page lies wholly in view.
bool lineInView(const TextPage *page, int index)
{
    const int height = page->lineHeight();
    const QRegion line(QRect(0, index * height, 20, height));
    return (page->visibleRegion() & line) == line;
}

struct OpenViewer {
    explicit OpenViewer(const QString &path) : window(path)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, patienceMs()))
            qFatal("the viewer's window did not show");
    }
    ViewerWindow window;
};

} // namespace

class TestViewer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsPicture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("widerThanTheScreen");

        const QSize small(60, 40);
        QTest::newRow("PNG") << "/mmc/mmca1/a.png" << encoded(small, "PNG") << false;
        QTest::newRow("JPEG") << "/mmc/mmca1/a.jpg" << encoded(small, "JPEG") << false;
        QTest::newRow("GIF") << "/mmc/mmca1/a.gif" << gifPicture(small) << false;
        QTest::newRow("BMP") << "/mmc/mmca1/a.bmp" << encoded(small, "BMP") << false;
        QTest::newRow("the content decides, not the suffix")
            << "/mmc/mmca1/Фото/picture.txt" << encoded(small, "PNG") << false;
        // Scaled to a width of 320, for example, this picture is only 120 high, so the width is
        // what limits it and space stays free above and below.
        QTest::newRow("a large picture is made smaller to fit")
            << "/mmc/mmca1/big.jpeg" << encoded(QSize(1280, 480), "JPEG") << true;
    }
    void showsPicture()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, widerThanTheScreen);
        FixtureTree tree({{path, bytes}});
        OpenViewer viewer(path);

        QCOMPARE(viewer.window.windowTitle(), path.section(QLatin1Char('/'), -1));
        const QImage shown = screen(viewer.window);
        const QRect room = content(viewer.window);
        const QPoint middle = room.center();
        QVERIFY2(near(shown.pixelColor(middle), pictureColour),
                 qPrintable(shown.pixelColor(middle).name()));
        // One pixel inside the left edge tells the cases apart: a small centred picture leaves it
        // free, a picture fitted to the width covers it.
        const QPoint leftEdge(room.left() + 1, middle.y());
        QCOMPARE(near(shown.pixelColor(leftEdge), pictureColour), widerThanTheScreen);
        // Made smaller keeping its shape: the top of the content stays free.
        QVERIFY(!near(shown.pixelColor(room.topLeft() + QPoint(1, 1)), pictureColour));
    }

    void showsText()
    {
        // Windows line ends must come out as single line feeds, while the tab, the blank line and
        // the unfinished last line stay.
        const QByteArray text = "Отчёт за 2026\r\n中文 and tabs\tkept\r\n\r\nlast line";
        FixtureTree tree({{"/mmc/mmca1/Documents/Отчёт.txt", text}});
        OpenViewer viewer(QStringLiteral("/mmc/mmca1/Documents/Отчёт.txt"));
        QCOMPARE(viewer.window.windowTitle(), QStringLiteral("Отчёт.txt"));
        QCOMPARE(shownText(viewer.window)->text(),
                 QStringLiteral("Отчёт за 2026\n中文 and tabs\tkept\n\nlast line"));
    }

    // A long file shows its beginning, up to the last whole line, and says the rest is left.
    void showsTheBeginningOfALongText()
    {
        QByteArray text;
        while (text.size() <= 2 * TextLimit)
            text += "Строка, a line of the log\n";
        FixtureTree tree({{"/mmc/mmca1/big.log", text}});
        OpenViewer viewer(QStringLiteral("/mmc/mmca1/big.log"));
        const QStringList lines = shownText(viewer.window)->text().split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 100);
        QCOMPARE(lines.first(), QStringLiteral("Строка, a line of the log"));
        // Counted from the end: the last entry is the notice, the one before it is not compared,
        // and the third must still be a full line of the file. A change to the notice's layout
        // moves this index.
        QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("Строка, a line of the log"));
        QCOMPARE(lines.last(), QStringLiteral("[Only the first 64 KiB are shown.]"));
    }

    void showsWhyThereIsNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FixtureTree::Entries>("entries");
        QTest::addColumn<QString>("message");

        QTest::newRow("no document given")
            << QString() << FixtureTree::Entries{} << "No document to show.";
        QTest::newRow("missing") << "/mmc/mmca1/gone.txt" << FixtureTree::Entries{}
                                 << "There is no document at /mmc/mmca1/gone.txt.";
        QTest::newRow("a folder") << "/mmc/mmca1/Notes"
                                  << FixtureTree::Entries{{"/mmc/mmca1/Notes/", {}}}
                                  << "/mmc/mmca1/Notes is a folder, not a document.";
        // Here the suffix matters: readable text under a picture's name gets the picture message
        // and is not shown as text.
        QTest::newRow("a picture that is no picture")
            << "/mmc/mmca1/a.png" << FixtureTree::Entries{{"/mmc/mmca1/a.png", "not a picture"}}
            << "This picture cannot be read.";
        // Forty bytes keep the PNG signature and header chunk (8 + 25 bytes) but no pixels, so the
        // file is recognisable as a picture yet cannot be decoded.
        QTest::newRow("a damaged picture")
            << "/mmc/mmca1/a.jpg"
            << FixtureTree::Entries{{"/mmc/mmca1/a.jpg", encoded(QSize(60, 40), "PNG").left(40)}}
            << "This picture cannot be read.";
        // The explicit length keeps the zero bytes; without it the array would end after "ID3",
        // which is plain text.
        QTest::newRow("neither text nor picture")
            << "/mmc/mmca1/song.mp3"
            << FixtureTree::Entries{{"/mmc/mmca1/song.mp3", QByteArray("ID3\0\0\x01", 6)}}
            << "This file is neither a text nor a picture.";
        QTest::newRow("empty") << "/mmc/mmca1/empty.txt"
                               << FixtureTree::Entries{{"/mmc/mmca1/empty.txt", {}}}
                               << "This document is empty.";
    }
    void showsWhyThereIsNothing()
    {
        QFETCH(QString, path);
        QFETCH(FixtureTree::Entries, entries);
        QFETCH(QString, message);
        FixtureTree tree(entries);
        OpenViewer viewer(path);
        const TextPage *page = shownText(viewer.window);
        QVERIFY(page && page->isVisible());
        QCOMPARE(page->text(), message);
    }

    // A pipe would never end: the viewer does not read it.
    void doesNotReadAPipe()
    {
        // mkfifo does not create parent folders, so the tree has to supply this one. Opening a
        // pipe that has no writer blocks, so a viewer that tried would hang here.
        FixtureTree tree({{"/mmc/mmca1/", QByteArray()}});
        QCOMPARE(mkfifo(QFile::encodeName(tree.file("/mmc/mmca1/pipe.txt")).constData(), 0600), 0);
        OpenViewer viewer(QStringLiteral("/mmc/mmca1/pipe.txt"));
        QCOMPARE(shownText(viewer.window)->text(),
                 QStringLiteral("/mmc/mmca1/pipe.txt is not a document."));
    }

    void scrollsWithUpAndDown_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("firstInView");
        QTest::addColumn<bool>("lastInView");

        // Parentheses matter: this is 100 presses of Down, whereas braces would make a list of two
        // numbers. It is more presses than the text has lines, and "up from the end" also shows
        // that the surplus ones are not saved up: a single Up must move the last line out of view.
        const QList<int> toTheEnd(100, Qt::Key_Down);
        QTest::newRow("opens at the top") << 80 << QList<int>{} << true << false;
        QTest::newRow("down leaves the first line")
            << 80 << QList<int>{Qt::Key_Down} << false << false;
        QTest::newRow("up comes back")
            << 80 << QList<int>{Qt::Key_Down, Qt::Key_Up} << true << false;
        QTest::newRow("up at the top stays") << 80 << QList<int>{Qt::Key_Up} << true << false;
        QTest::newRow("down stops at the last line") << 80 << toTheEnd << false << true;
        QTest::newRow("up from the end")
            << 80 << (toTheEnd + QList<int>{Qt::Key_Up}) << false << false;
        QTest::newRow("a short text stays") << 3 << QList<int>{Qt::Key_Down} << true << true;
    }
    void scrollsWithUpAndDown()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, keys);
        QFETCH(bool, firstInView);
        QFETCH(bool, lastInView);
        FixtureTree tree({{"/mmc/mmca1/lines.txt", numberedLines(lines)}});
        OpenViewer viewer(QStringLiteral("/mmc/mmca1/lines.txt"));
        for (int key : keys)
            KeyDriver::press(key);
        const TextPage *page = shownText(viewer.window);
        QCOMPARE(lineInView(page, 0), firstInView);
        QCOMPARE(lineInView(page, lines - 1), lastInView);
    }

    void leaves_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");

        // A text, a picture and a missing document, so that leaving is tried from each kind of
        // screen. The casts to int are needed because QTest checks that a value's type matches its
        // column.
        for (const QString path : {"/mmc/mmca1/a.txt", "/mmc/mmca1/a.png", "/mmc/mmca1/none"}) {
            const QByteArray name = path.section(QLatin1Char('/'), -1).toUtf8();
            QTest::addRow("%s: Back", name.data()) << path << int(Qt::Key_F5) << true;
            QTest::addRow("%s: red key", name.data()) << path << int(Qt::Key_F2) << true;
        }
        QTest::newRow("select stays") << "/mmc/mmca1/a.txt" << int(Qt::Key_Return) << false;
        QTest::newRow("left soft key stays") << "/mmc/mmca1/a.txt" << int(Qt::Key_F4) << false;
        QTest::newRow("clear stays") << "/mmc/mmca1/a.txt" << int(Qt::Key_F3) << false;
    }
    void leaves()
    {
        QFETCH(QString, path);
        QFETCH(int, key);
        QFETCH(bool, closes);
        FixtureTree tree({{"/mmc/mmca1/a.txt", numberedLines(50)},
                          {"/mmc/mmca1/a.png", encoded(QSize(60, 40), "PNG")}});
        OpenViewer viewer(path);
        QCOMPARE(viewer.window.getSoftKey()->text(ZSoftKey::Right), QStringLiteral("Back"));
        KeyDriver::press(key);
        // Looked at as soon as the press returns, with no waiting, so a close put off until later
        // would fail the test.
        QCOMPARE(viewer.window.isVisible(), !closes);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestViewer)
#include "test_viewer.moc"
