/*
 * Checks that a ScreenRecorder turns what a window paints into numbered image files. The recorder
 * and the spy on its saved signal are set up before the window is shown, so the first paint is
 * caught. The signal carries the path of the shot, which the tests use to check the name and load
 * the picture.
 */
#include "handsettest.h"

#include "application/zapplication.h"
#include "screenshots/screenrecorder.h"
#include "widgets/zkbmainwidget.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{

QApplication *app()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

// How many pixels of the title bar (below the left margin) are nearly white: the title's text.
int brightTitlePixels(const QImage &image)
{
    // Each comparison adds 0 or 1, over 14 rows of 196 pixels.
    int bright = 0;
    for (int y = 4; y < 18; ++y) {
        for (int x = 4; x < 200; ++x)
            bright += qGray(image.pixel(x, y)) > 200;
    }
    return bright;
}

} // namespace

class TestScreenRecorder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savesEachDistinctFrame()
    {
        QTemporaryDir dir;
        // Declared after the temporary directory, so the recorder is destroyed before its
        // directory is removed.
        std::unique_ptr<ScreenRecorder> shots(
            new ScreenRecorder(app(), dir.path(), QStringLiteral("lbl")));
        QSignalSpy saved(shots.get(), &ScreenRecorder::saved);
        ZKbMainWidget window(3, nullptr, "ZMainWidget");
        window.setMainWidgetTitle(QStringLiteral("Task Manager"));
        window.show();
        QVERIFY(saved.wait());
        const QString first = saved.at(0).at(0).toString();
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(QFileInfo(first).fileName(), program + QStringLiteral("-lbl-01.png"));
        const QImage image(first);
        QCOMPARE(image.size(), QSize(320, 240));
        // Images in different formats compare as unequal even when they look the same, so both
        // sides are converted first.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
                 window.grab().toImage().convertToFormat(QImage::Format_RGB32));
        // Proves the title is found when present, which gives the later count of 0 its meaning.
        QVERIFY(brightTitlePixels(image) > 40);

        // The same picture again is not saved; a changed one is, with the next number.
        window.repaint();
        // Clearing the title is what changes the picture. Had the repaint before it been saved
        // too, this shot would be number 03.
        window.setMainWidgetTitle(QString());
        QTRY_COMPARE(saved.count(), 2);
        const QString second = saved.at(1).at(0).toString();
        QCOMPARE(QFileInfo(second).fileName(), program + QStringLiteral("-lbl-02.png"));
        QCOMPARE(brightTitlePixels(QImage(second)), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    // A link planted at a shot's name is replaced by the shot, never written through.
    void aLinkAtAShotsNameIsReplaced()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const QString name = dir.filePath(program + QStringLiteral("-01.png"));
        const QString target = elsewhere.filePath(QStringLiteral("target.png"));
        // The target does not exist, so the link dangles. Writing through it would create the
        // target, which the check after the save would notice.
        QVERIFY(QFile::link(target, name));
        // With no label, the name goes straight from the program to the number, as in the link's
        // name.
        std::unique_ptr<ScreenRecorder> shots(new ScreenRecorder(app(), dir.path(), QString()));
        QSignalSpy saved(shots.get(), &ScreenRecorder::saved);
        ZKbMainWidget window(3, nullptr, "ZMainWidget");
        window.setMainWidgetTitle(QStringLiteral("Task Manager"));
        window.show();
        QVERIFY(saved.wait());
        QCOMPARE(saved.at(0).at(0).toString(), name);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo(name).isSymLink());
        QCOMPARE(QImage(name).size(), QSize(320, 240));
    }
};

HANDSET_TEST_MAIN(ZApplication, TestScreenRecorder)
#include "test_screenrecorder.moc"
