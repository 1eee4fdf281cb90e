/*
 * Checks the icon lookup by theme name from the caller's side. One table of names and sizes drives
 * both the per-icon checks and the comparison of the pictures with one another, so an entry added
 * there is covered by both. Other tests pin down that a name has to match exactly and that
 * separate readers hand out the same loaded picture.
 */
#include "handsettest.h"
#include "look/res_icon_reader.h"

#include <QImage>
#include <QSet>
#include <QTest>

namespace
{

// The theme names the programs ask for, with the size each place shows them at.
struct NamedIcon {
    const char *name;
    // Width and height in pixels; knownName() expects a square picture.
    int size;
};
// A name may stand here only once: picturesDiffer() would find the pixels of a repeated one
// already seen and fail.
const NamedIcon programIcons[] = {
    {"fm_folder_small.bmp", 19},
    {"fm_insert_file_small.bmp", 19},
    {"mp_rt_arrw_unp_nav.k", 19},
    {"error_pop.bmp", 20},
    {"info_pop.bmp", 20},
    {"recur_enable_pop.bmp", 20},
    {"help_std.bmp", 20},
    {"ctact_mobile_tab.bmp", 22},
    {"fm_memory_card_tab.bmp", 22},
    {"info.gif", 19},
    {"phone.gif", 19},
};

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void knownName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        for (const NamedIcon &icon : programIcons)
            QTest::newRow(icon.name) << QString::fromLatin1(icon.name) << icon.size;
    }
    void knownName()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        const QPixmap picture = RES_ICON_Reader().getIcon(name, true);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(size, size));
        QVERIFY(RES_ICON_Reader::iconNames().contains(name));

        // Only fully opaque pixels count, so the soft edges of a one-colour shape don't pass as
        // further colours. A fully transparent picture gives 0 colours and a flat one 1, and both
        // fail.
        const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> opaqueColours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    opaqueColours.insert(image.pixel(x, y));
        QVERIFY2(opaqueColours.size() > 1, "the picture is blank or a single flat colour");
    }

    void unknownName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("not in the theme") << "no_such_icon.bmp";
        QTest::newRow("other case") << "FM_FOLDER_SMALL.BMP";
        QTest::newRow("without suffix") << "fm_folder_small";
        QTest::newRow("path out of the theme") << "../theme/fm_folder_small.bmp";
        QTest::newRow("resource path") << ":/theme/fm_folder_small.bmp";
    }
    void unknownName()
    {
        QFETCH(QString, name);
        QVERIFY(RES_ICON_Reader().getIcon(name, true).isNull());
        QVERIFY(RES_ICON_Reader().getIcon(name, false).isNull());
    }

    // Two names of different meaning must not show the same picture.
    void picturesDiffer()
    {
        QSet<QByteArray> seen;
        for (const NamedIcon &icon : programIcons) {
            const QImage image = RES_ICON_Reader()
                                     .getIcon(QString::fromLatin1(icon.name), true)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            // The byte array copies the pixels, as the image goes away with each round. ARGB32
            // rows have no padding, so a 19-pixel icon gives 19 * 19 * 4 = 1444 bytes.
            const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()),
                                    image.sizeInBytes());
            QVERIFY2(!seen.contains(pixels), icon.name);
            seen.insert(pixels);
        }
    }

    void readersShareLoadedPictures()
    {
        const QPixmap first = RES_ICON_Reader().getIcon("fm_folder_small.bmp", true);
        const QPixmap again = RES_ICON_Reader().getIcon("fm_folder_small.bmp", true);
        // Equal keys mean shared pixmap data; a second load of the same picture would get a key of
        // its own.
        QCOMPARE(again.cacheKey(), first.cacheKey());
    }
};

// QPixmap needs a GUI application object, so QCoreApplication would not do here.
HANDSET_TEST_MAIN(QApplication, TestTheme)
#include "test_theme.moc"
