/*
 * Runs two helper programs, emulatorkeys and screendiff, as child processes and checks what they
 * print and the status they exit with. Each test hands its arguments to tool() and compares the
 * Run it gets back; the screendiff tests first write their pictures into the temporary directory
 * of the test object. The helpers are expected to exit with 0 after an answer and with 2 on input
 * they refuse.
 */
#include "handsettest.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The emulated board's helpers as its scripts call them: the monitor's names of handset keys,
// and how far two screen pictures differ.
class TestBoardTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysAreSpeltAsTheMonitorDoes_data();
    void keysAreSpeltAsTheMonitorDoes();
    void unknownKeyIsRefused();
    void pictureDifference_data();
    void pictureDifference();
    void unreadablePictureIsRefused_data();
    void unreadablePictureIsRefused();

private:
    struct Run {
        // -1 when the program did not finish in time or did not start, which matches neither of
        // the expected statuses 0 and 2.
        int status;
        QByteArray out;
    };
    static Run tool(const QString &name, const QStringList &arguments);
    QString picture(const QString &name, const QImage &image);

    // Shared by the data rows, so a later row overwrites the a.png, b.png and bad.png of an
    // earlier one.
    QTemporaryDir dir;
};

TestBoardTools::Run TestBoardTools::tool(const QString &name, const QStringList &arguments)
{
    QProcess process;
    // HANDSET_TOOLS_DIR must name the directory of the helpers; unset, it gives an empty string
    // and the helper is looked for in the root directory.
    process.start(qEnvironmentVariable("HANDSET_TOOLS_DIR") + QLatin1Char('/') + name, arguments);
    if (!process.waitForFinished(patienceMs()))
        return {-1, {}};
    return {process.exitCode(), process.readAllStandardOutput()};
}

QString TestBoardTools::picture(const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    // The .png suffix picks the format. PNG is lossless, so screendiff reads exactly the colours
    // set here.
    return image.save(path) ? path : QString();
}

void TestBoardTools::keysAreSpeltAsTheMonitorDoes_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("spelt");
    QTest::newRow("soft keys") << QStringList{"SoftLeft", "SoftRight"} << QByteArray("f4\nf5\n");
    QTest::newRow("call keys and C")
        << QStringList{"Green", "Red", "Clear"} << QByteArray("f1\nf2\nf3\n");
    QTest::newRow("navigation") << QStringList{"Up", "Down", "Left", "Right", "Return"}
                                << QByteArray("up\ndown\nleft\nright\nret\n");
    QTest::newRow("digits") << QStringList{"0", "5", "9"} << QByteArray("0\n5\n9\n");
    QTest::newRow("side key") << QStringList{"Side"} << QByteArray("f12\n");
}

void TestBoardTools::keysAreSpeltAsTheMonitorDoes()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArray, spelt);
    const Run run = tool("emulatorkeys", names);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, spelt);
}

void TestBoardTools::unknownKeyIsRefused()
{
    // A known name stands ahead of the unknown one: a single bad name is enough for the refusal.
    const Run run = tool("emulatorkeys", {"SoftLeft", "F4"});
    QCOMPARE(run.status, 2);
}

void TestBoardTools::pictureDifference_data()
{
    QTest::addColumn<QSize>("otherSize");
    QTest::addColumn<QRect>("changed");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QByteArray>("share");
    const QSize screen(320, 240);
    QTest::newRow("same") << screen << QRect() << QColor() << QByteArray("0.000\n");
    // 160 x 120 = 19200 of the 76800 pixels differ, a share of 0.250.
    QTest::newRow("a quarter repainted")
        << screen << QRect(0, 0, 160, 120) << QColor(Qt::white) << QByteArray("0.250\n");
    // Each pixel is off by 30 in each channel, from 10 to 40, and still counts as equal.
    QTest::newRow("a slightly other shade counts not")
        << screen << QRect(0, 0, 320, 240) << QColor(40, 40, 40) << QByteArray("0.000\n");
    // Only blue moves far, from 10 to 200, in 320 x 24 = 7680 of 76800 pixels.
    QTest::newRow("one channel far off counts")
        << screen << QRect(0, 0, 320, 24) << QColor(0, 0, 200) << QByteArray("0.100\n");
    QTest::newRow("other size") << QSize(640, 480) << QRect() << QColor() << QByteArray("1.000\n");
}

void TestBoardTools::pictureDifference()
{
    QFETCH(QSize, otherSize);
    QFETCH(QRect, changed);
    QFETCH(QColor, colour);
    QFETCH(QByteArray, share);
    QImage first(320, 240, QImage::Format_RGB32);
    first.fill(QColor(10, 10, 10));
    QImage second(otherSize, QImage::Format_RGB32);
    second.fill(QColor(10, 10, 10));
    // bottom() and right() are the last row and column inside the rectangle, hence <=: 119 and 159
    // for the quarter. A default QRect is not valid and leaves the picture as filled.
    for (int y = changed.top(); changed.isValid() && y <= changed.bottom(); ++y) {
        for (int x = changed.left(); x <= changed.right(); ++x)
            second.setPixelColor(x, y, colour);
    }
    const Run run = tool("screendiff", {picture("a.png", first), picture("b.png", second)});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, share);
}

void TestBoardTools::unreadablePictureIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("board: ready\n");
    // The length is given because the text holds NUL bytes. The 16 bytes are the PNG signature and
    // the length and type of the first chunk, without its content.
    QTest::newRow("cut PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
}

void TestBoardTools::unreadablePictureIsRefused()
{
    QFETCH(QByteArray, content);
    QImage screen(320, 240, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QFile bad(dir.filePath("bad.png"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(content);
    // Closing writes out the buffered bytes; the helper might otherwise find the file still empty.
    bad.close();
    const Run run = tool("screendiff", {picture("good.png", screen), bad.fileName()});
    QCOMPARE(run.status, 2);
    // A refusal prints no share, so a script cannot mistake it for a result.
    QCOMPARE(run.out, QByteArray());
}

HANDSET_TEST_MAIN(QGuiApplication, TestBoardTools)
#include "test_board_tools.moc"
