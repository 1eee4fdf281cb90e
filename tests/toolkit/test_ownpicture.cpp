/*
 * Checks that ownPicture reads a picture only when the file's content is PNG, whatever its name
 * says. One table gives how icon.png is written and the size expected back, and the test body
 * writes, reads and compares. A last test loads a .bmp name through RES_ICON_Reader, so theme
 * pictures keep working beside that rule.
 */
#include "handsettest.h"

#include "application/zapplication.h"
#include "look/ownpicture.h"
#include "look/res_icon_reader.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace
{
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    return image;
}
} // namespace

class TestOwnPicture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsPngAndNothingElse_data();
    void readsPngAndNothingElse();
    void themePicturesStillShow();
};

void TestOwnPicture::readsPngAndNothingElse_data()
{
    QTest::addColumn<QByteArray>("format"); // how the file is written; empty: no file
    QTest::addColumn<QSize>("shown");       // empty: a null picture

    QTest::newRow("png") << QByteArray("PNG") << QSize(7, 5);
    QTest::newRow("missing") << QByteArray() << QSize();
    QTest::newRow("bmp named .png") << QByteArray("BMP") << QSize();
    // "empty" is a marker, not an image format: the test creates the file and writes nothing into
    // it.
    QTest::newRow("empty file") << QByteArray("empty") << QSize();
}

void TestOwnPicture::readsPngAndNothingElse()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, shown);
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("icon.png"));
    if (format == "empty")
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    else if (!format.isEmpty())
        QVERIFY(picture(7, 5).save(file, format.constData()));

    const QPixmap read = ownPicture(file);
    // QSize() is -1 by -1 and so counts as empty, which makes the rows without a size expect a
    // null picture.
    QCOMPARE(read.isNull(), shown.isEmpty());
    if (!shown.isEmpty()) {
        QCOMPARE(read.size(), shown);
        QCOMPARE(read.toImage().pixel(3, 2), qRgb(10, 200, 30));
    }
}

void TestOwnPicture::themePicturesStillShow()
{
    const QPixmap folder = RES_ICON_Reader().getIcon(QStringLiteral("help_std.bmp"), false);
    QVERIFY(!folder.isNull());
    QVERIFY(folder.width() > 0 && folder.height() > 0);
}

HANDSET_TEST_MAIN(ZApplication, TestOwnPicture)
#include "test_ownpicture.moc"
