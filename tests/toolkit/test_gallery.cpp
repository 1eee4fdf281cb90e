/*
 * Runs the gallery program as a child process with a script of keys and checks the screenshots it
 * leaves. The child gets its folder, file label and keys through environment variables. The test
 * then paints each expected title strip itself and looks for the same pixels in the shots, page
 * after page.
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
    // The window is never shown; grab() paints it off screen. The strip is converted to RGB32 here
    // and again at the comparison, because images of different formats do not compare equal.
    ZKbMainWidget window;
    window.setMainWidgetTitle(title);
    return window.grab().toImage().copy(0, 0, 320, 22).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shotsOfEveryToolkitPage()
    {
        QTemporaryDir dir;
        QProcess gallery;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HANDSET_SHOTS"), dir.path());
        env.insert(QStringLiteral("HANDSET_SHOT_LABEL"), QStringLiteral("t"));
        env.insert(QStringLiteral("HANDSET_KEYS"),
                   QStringLiteral("SoftLeft SoftRight SoftRight SoftRight SoftRight SoftRight"));
        gallery.setProcessEnvironment(env);
        gallery.start(qEnvironmentVariable("HANDSET_TOOLS_DIR") + QStringLiteral("/gallery"));
        QVERIFY2(gallery.waitForFinished(60000), "the gallery did not end after its keys");
        QCOMPARE(gallery.exitStatus(), QProcess::NormalExit);

        // The step numbers in the names are padded, so sorting by name gives the order of the
        // steps: 09 comes before 10.
        const QStringList files =
            QDir(dir.path()).entryList({"gallery-t-*.png"}, QDir::Files, QDir::Name);
        // Page by page, in order: each page's title in the pixels of a later shot.
        const QStringList titles = {"Task manager", "Check list", "Tabs",
                                    QString::fromUtf8("Языки · 语言 · Languages"), "10000 rows"};
        int from = 0;
        for (int page = 0; page < titles.size(); ++page) {
            const QImage strip = titleStrip(titles.at(page));
            int found = -1;
            for (int i = from; i < files.size() && found < 0; ++i) {
                const QImage shot(dir.filePath(files.at(i)));
                if (shot.copy(0, 0, 320, 22).convertToFormat(QImage::Format_RGB32) == strip)
                    found = i;
            }
            QVERIFY2(found >= 0, qPrintable(QStringLiteral("no shot of %1 among %2")
                                                .arg(titles.at(page), files.join(' '))));
            QCOMPARE(QImage(dir.filePath(files.at(found))).size(), QSize(320, 240));
            // The search goes on behind the shot just matched, so pages shot in the wrong order
            // fail, while frames between two pages are passed over.
            from = found + 1;
        }
        // The menu opened on the first page is a frame of its own, named by its step.
        QCOMPARE(files.value(0), QStringLiteral("gallery-t-01.png"));
        // If neither file loaded, both images would be null and equal, and this would fail too.
        QVERIFY(QImage(dir.filePath("gallery-t-01.png")) !=
                QImage(dir.filePath("gallery-t-02.png")));
    }
};

HANDSET_TEST_MAIN(ZApplication, TestGallery)
#include "test_gallery.moc"
