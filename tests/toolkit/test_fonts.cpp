#include "handsettest.h"

#include "application/zapplication.h"
#include "look/zlook.h"
#include "widgets/zlabel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>

#include <fontconfig/fontconfig.h>

namespace
{

// The application's default font at a point size, as the programs make their fonts.
QFont defaultFontInPoints(int points)
{
    QFont font = QApplication::font();
    font.setPointSize(points);
    return font;
}

QFont defaultFontInPixels(int pixels)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}

QImage shotOf(ZLabel &label)
{
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The columns and rows that hold ink: every pixel unlike the top left one.
QRect inkOf(const QImage &image)
{
    const QRgb paper = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != paper)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screensReportTheHandsetDpi()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 72.0);
        // The toolkit's own setting stays out of the environment of programs started from here.
        QVERIFY(!qEnvironmentVariableIsSet("QT_FONT_DPI"));
    }

    void theFontsAreReadWithoutTheDesktopsRules()
    {
        FcStrList *files = FcConfigGetConfigFiles(nullptr);
        QVERIFY(files);
        const FcChar8 *first = FcStrListNext(files);
        const QString read = first ? QString::fromUtf8(reinterpret_cast<const char *>(first)) : "";
        FcStrListDone(files);
        QVERIFY2(read.isEmpty(), qPrintable("read " + read));
        // The look's faces come from the system's font folders as before.
        QCOMPARE(QFontInfo(ZLook::font()).family(), QStringLiteral("DejaVu Sans Condensed"));
        QVERIFY(QFontInfo(ZLook::titleFont()).bold());
    }

    void aPointIsAPixel_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("smallest picker size") << 6;
        QTest::newRow("panel default") << 14;
        QTest::newRow("list default") << 16;
        QTest::newRow("largest picker size") << 30;
    }
    void aPointIsAPixel()
    {
        QFETCH(int, size);
        ZLabel inPoints(QStringLiteral("312MHz Пуск 任务"));
        inPoints.setFont(defaultFontInPoints(size));
        ZLabel inPixels(QStringLiteral("312MHz Пуск 任务"));
        inPixels.setFont(defaultFontInPixels(size));
        QCOMPARE(QFontInfo(inPoints.font()).pixelSize(), size);
        QCOMPARE(inPoints.size(), inPixels.size());
        QCOMPARE(shotOf(inPoints), shotOf(inPixels));
    }

    // The task manager's load panel: labels 55 pixels wide, centred, in the panel's font size.
    void panelFiguresFitTheirLabels_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<int>("points");
        QTest::newRow("clock") << "312MHz" << 14;
        QTest::newRow("no clock file") << "-1MHz" << 14;
        QTest::newRow("full load") << "100%" << 14;
    }
    void panelFiguresFitTheirLabels()
    {
        QFETCH(QString, figure);
        QFETCH(int, points);
        ZLabel label(nullptr, "ZLabel", 0, 87);
        label.setFixedWidth(55);
        label.setFont(defaultFontInPoints(points));
        label.setAlignment(Qt::AlignHCenter);
        label.setText(figure);
        // One line, the height of the font at that many pixels, and no ink cut at either edge.
        QCOMPARE(label.height(), QFontMetrics(defaultFontInPixels(points)).height());
        const QRect ink = inkOf(shotOf(label));
        QVERIFY2(
            ink.left() > 0 && ink.right() < 54,
            qPrintable(QStringLiteral("ink spans x %1 to %2").arg(ink.left()).arg(ink.right())));
    }
};

HANDSET_TEST_MAIN(ZApplication, TestFonts)
#include "test_fonts.moc"
