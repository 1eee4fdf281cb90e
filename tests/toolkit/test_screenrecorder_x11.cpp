// The screenshots show a pop-up where a real screen shows it: a shot taken on Qt's offscreen
// platform against the same scene on a real X server.
#include "handsettest.h"
#include "questionscene.h"

#include "application/zapplication.h"
#include "look/zglobal.h"

#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace
{

QImage handsetScreenOnX()
{
    // Window 0 is the whole screen, so a pop-up with a window of its own is included. The copy
    // then cuts out the handset's area.
    return QGuiApplication::primaryScreen()
        ->grabWindow(0)
        .toImage()
        .copy(ZGlobal::getScreenR())
        .convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage &a, const QImage &b)
{
    // A negative count can't equal the expected 0, so pictures of different sizes fail the
    // comparison without being read out of bounds.
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return differing;
}

} // namespace

class TestScreenRecorderX11 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void popupShotMatchesTheRealScreen()
    {
        QTemporaryDir shots;
        // The platform is fixed when an application starts, so the offscreen scene needs a process
        // of its own while this one stays on X.
        QProcess offscreen;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HANDSET_SHOTS"), shots.path());
        env.insert(QStringLiteral("HANDSET_KEYS"), QString());
        offscreen.setProcessEnvironment(env);
        offscreen.start(QStringLiteral(HANDSET_BINARY_DIR "/tests/questionscene"));
        QVERIFY2(offscreen.waitForFinished(30000), "the scene did not end");
        QCOMPARE(offscreen.exitCode(), 0);
        // The question is the last screen the scene paints.
        const QStringList questions =
            QDir(shots.path()).entryList({"questionscene-*.png"}, QDir::Files, QDir::Name);
        QVERIFY2(!questions.isEmpty(), "no shot of the question");
        // The names are sorted and end in a padded number, so the last one is the latest shot.
        const QImage shot =
            QImage(shots.filePath(questions.last())).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(320, 240));

        QuestionScene scene;
        scene.show();
        QVERIFY(QTest::qWaitForWindowExposed(scene.question, patienceMs()));
        // Retried because exposure doesn't guarantee that the server has finished drawing. One
        // differing pixel is enough to keep it waiting, and to fail it at the timeout.
        QTRY_COMPARE(differingPixels(handsetScreenOnX(), shot), 0);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestScreenRecorderX11)
#include "test_screenrecorder_x11.moc"
