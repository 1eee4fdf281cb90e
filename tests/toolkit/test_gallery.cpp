/*
 * Runs the gallery program as a child process with a key script and a temporary screenshot
 * directory, then checks the PNG files it leaves. Each expected page must turn up in file name
 * order, at 320 by 240 pixels, with a title strip equal to one painted in this process. The strips
 * are compared pixel by pixel, so both processes have to paint titles alike.
 */
#include "handsettest.h"

#include "application/zapplication.h"
#include "widgets/zkbmainwidget.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The title strip of a handset window with this title, as the toolkit paints it.
QImage titleStrip(const QString &title)
{
    ZKbMainWidget window;
    window.setMainWidgetTitle(title);
    // QImage counts images of different formats as unequal, so both sides of the comparison are
    // converted to RGB32.
    return window.grab().toImage().copy(0, 0, 320, 22).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shotsOfEveryToolkitPage()
    {
        // Declared before the process, so the directory is removed only after the process object
        // is gone.
        QTemporaryDir dir;
        QProcess gallery;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HANDSET_SHOTS"), dir.path());
        env.insert(QStringLiteral("HANDSET_SHOT_LABEL"), QStringLiteral("t"));
        env.insert(QStringLiteral("HANDSET_KEYS"),
                   QStringLiteral("SoftLeft SoftRight SoftRight SoftRight SoftRight SoftRight"));
        gallery.setProcessEnvironment(env);
        gallery.start(qEnvironmentVariable("HANDSET_TOOLS_DIR") + QStringLiteral("/gallery"));
        // A gallery that cannot be started fails here too, since waitForFinished() returns false
        // in that case as well.
        QVERIFY2(gallery.waitForFinished(60000), "the gallery did not end after its keys");
        QCOMPARE(gallery.exitStatus(), QProcess::NormalExit);

        const QStringList files =
            QDir(dir.path()).entryList({"gallery-t-*.png"}, QDir::Files, QDir::Name);
        // Page by page, in order: the screen name in each file name, the title in its pixels.
        const QStringList titles = {"Task manager", "Check list", "Tabs",
                                    QString::fromUtf8("Языки · 语言 · Languages"), "10000 rows"};
        const QStringList names = {"task-manager", "check-list", "tabs", "languages", "10000-rows"};
        // Each search starts after the last match, which enforces the page order while letting
        // extra frames pass. With shot 01 matched at index 0, the search for check-list starts at
        // index 1 and steps over shot 02, another task-manager frame.
        int from = 0;
        for (int page = 0; page < titles.size(); ++page) {
            int found = -1;
            for (int i = from; i < files.size() && found < 0; ++i) {
                if (files.at(i).endsWith(QLatin1Char('-') + names.at(page) + ".png"))
                    found = i;
            }
            QVERIFY2(
                found >= 0,
                qPrintable(
                    QStringLiteral("no shot of %1 among %2").arg(names.at(page), files.join(' '))));
            const QImage shot(dir.filePath(files.at(found)));
            QCOMPARE(shot.size(), QSize(320, 240));
            QCOMPARE(shot.copy(0, 0, 320, 22).convertToFormat(QImage::Format_RGB32),
                     titleStrip(titles.at(page)));
            from = found + 1;
        }
        // The menu opened on the first page is a frame of its own.
        QVERIFY(QFile::exists(dir.filePath("gallery-t-02-task-manager.png")));
        QVERIFY(QImage(dir.filePath("gallery-t-01-task-manager.png")) !=
                QImage(dir.filePath("gallery-t-02-task-manager.png")));
    }
};

HANDSET_TEST_MAIN(ZApplication, TestGallery)
#include "test_gallery.moc"
