/*
 * Runs the board's helper programs as separate processes and judges them by exit status and
 * output. One runner starts a built tool from the folder named in HANDSET_TOOLS_DIR and the other
 * starts the board script; both hand back a Run. Pictures are drawn here, saved in temporary
 * folders and passed on by path, so the checks need no booted board. The last case starts the
 * board test itself as an ordinary user and expects it to explain why it cannot go on.
 */
#include "handsettest.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The emulated board's helpers as its scripts call them: the monitor's and X's names of handset
// keys, how far two screen pictures differ, and the check of a board's screens against X's.
class TestBoardTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysAreSpeltAsTheMonitorDoes_data();
    void keysAreSpeltAsTheMonitorDoes();
    void keysAreSpeltAsXDoes();
    void unknownKeyIsRefused();
    void pictureDifference_data();
    void pictureDifference();
    void unreadablePictureIsRefused_data();
    void unreadablePictureIsRefused();
    void checkFailsWhereAUserSeesADifference_data();
    void checkFailsWhereAUserSeesADifference();
    void aTestThatCannotBootTheBoardFails();

private:
    // The status is the exit code, or -1 with empty output when the process did not start or
    // finish in time. The cases expect 0, 1 or 2, so -1 fails their comparison.
    struct Run {
        int status;
        QByteArray out;
        QByteArray err;
    };
    static Run tool(const QString &name, const QStringList &arguments);
    static Run script(const QStringList &arguments, const QProcessEnvironment &environment);
    QString picture(const QString &name, const QImage &image);

    // Lives as long as the test object and is removed with it. Cases reuse file names such as
    // a.png, and a later save replaces the earlier picture.
    QTemporaryDir dir;
};

TestBoardTools::Run TestBoardTools::tool(const QString &name, const QStringList &arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("HANDSET_TOOLS_DIR") + QLatin1Char('/') + name, arguments);
    // False also when the program could not be started at all. A process still running at this
    // point is killed when the QProcess is destroyed.
    if (!process.waitForFinished(patienceMs()))
        return {-1, {}, {}};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// tools/board/run as `./handset board` runs it.
TestBoardTools::Run TestBoardTools::script(const QStringList &arguments,
                                           const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BOARD_TOOLS "/run"), arguments);
    if (!process.waitForFinished(4 * patienceMs()))
        return {-1, {}, {}};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QString TestBoardTools::picture(const QString &name, const QImage &image)
{
    // The suffix of the name selects the file format. A failed save gives an empty path instead of
    // stopping the case.
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

void TestBoardTools::keysAreSpeltAsTheMonitorDoes_data()
{
    // The tool prints one line for each name, in the order of its arguments, so the order is
    // tested along with the spelling.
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

void TestBoardTools::keysAreSpeltAsXDoes()
{
    // With --x the same keys get X's names: SoftLeft is F4 instead of f4, and Return is Return
    // instead of ret. Digits are alike in both.
    const Run run = tool("emulatorkeys", {"--x", "SoftLeft", "Return", "Down", "7", "Side"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("F4\nReturn\nDown\n7\nF12\n"));
}

void TestBoardTools::unknownKeyIsRefused()
{
    // F4 is what X calls a key, not a handset name, so it is refused as input. One unknown name is
    // enough for status 2, even after a good one.
    const Run run = tool("emulatorkeys", {"SoftLeft", "F4"});
    QCOMPARE(run.status, 2);
}

void TestBoardTools::pictureDifference_data()
{
    QTest::addColumn<QSize>("otherSize");
    QTest::addColumn<QRect>("changed");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("live");
    QTest::addColumn<QByteArray>("pixels");
    const QSize screen(320, 240);
    QTest::newRow("same") << screen << QRect() << QColor() << QStringList() << QByteArray("0\n");
    // 160 * 120 = 19200 pixels. Both pictures start out as a plain (10, 10, 10), so only the
    // painted area can count.
    QTest::newRow("a quarter repainted") << screen << QRect(0, 0, 160, 120) << QColor(Qt::white)
                                         << QStringList() << QByteArray("19200\n");
    QTest::newRow("one pixel") << screen << QRect(319, 239, 1, 1) << QColor(Qt::white)
                               << QStringList() << QByteArray("1\n");
    // All 76800 pixels differ by 30 in each channel and none is counted, so the tool allows for
    // small differences.
    QTest::newRow("a slightly other shade counts not")
        << screen << QRect(0, 0, 320, 240) << QColor(40, 40, 40) << QStringList()
        << QByteArray("0\n");
    // Blue differs by 190 while red and green differ by 10. One channel is enough for a pixel to
    // count: 320 * 24 = 7680.
    QTest::newRow("one channel far off counts")
        << screen << QRect(0, 0, 320, 24) << QColor(0, 0, 200) << QStringList()
        << QByteArray("7680\n");
    QTest::newRow("inside the live rectangle")
        << screen << QRect(264, 44, 56, 172) << QColor(Qt::white)
        << QStringList{"--live", "264,44,56,172"} << QByteArray("0\n");
    // The change covers 66 * 10 = 660 pixels. The first live rectangle starts at x = 264 and hides
    // 56 * 10 of them, which leaves 100. The second starts at y = 60, below the change, which ends
    // at y = 53, and hides nothing.
    QTest::newRow("beside the live rectangles")
        << screen << QRect(254, 44, 66, 10) << QColor(Qt::white)
        << QStringList{"--live", "264,44,56,172", "--live", "0,60,320,82"} << QByteArray("100\n");
    // Pictures of unlike size count as wholly different, by the pixels of the larger one: 640 *
    // 480 = 307200.
    QTest::newRow("other size") << QSize(640, 480) << QRect() << QColor() << QStringList()
                                << QByteArray("307200\n");
}

void TestBoardTools::pictureDifference()
{
    QFETCH(QSize, otherSize);
    QFETCH(QRect, changed);
    QFETCH(QColor, colour);
    QFETCH(QStringList, live);
    QFETCH(QByteArray, pixels);
    QImage first(320, 240, QImage::Format_RGB32);
    first.fill(QColor(10, 10, 10));
    QImage second(otherSize, QImage::Format_RGB32);
    second.fill(QColor(10, 10, 10));
    // A default QRect is not valid, so those rows leave the second picture unpainted. The
    // temporary painter ends with its statement and has let go of the image before it is saved.
    if (changed.isValid())
        QPainter(&second).fillRect(changed, colour);
    const Run run =
        tool("screendiff", live + QStringList{picture("a.png", first), picture("b.png", second)});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, pixels);
}

void TestBoardTools::unreadablePictureIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("board: ready\n");
    // The length is given because the literal holds zero bytes. Its 16 bytes are the PNG
    // signature, a chunk length and the chunk's name, so the file looks like a PNG but ends before
    // the header's data.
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
    bad.close();
    const QString good = picture("good.png", screen);
    // A bad picture is tried in either place, then a missing file, a rectangle of three numbers,
    // one without numbers, and a single picture.
    for (const QStringList &arguments :
         {QStringList{good, bad.fileName()}, QStringList{bad.fileName(), good},
          QStringList{good, dir.filePath("missing.png")},
          QStringList{"--live", "1,2,3", good, good}, QStringList{"--live", "a,b,c,d", good, good},
          QStringList{good}}) {
        const Run run = tool("screendiff", arguments);
        QVERIFY2(run.status == 2, qPrintable(arguments.join(' ')));
        // Nothing may be printed on refusal, or a script reading the output could take it for a
        // count of pixels.
        QCOMPARE(run.out, QByteArray());
    }
}

namespace
{
// A handset screen as the programs draw it: a title bar, list rows, a soft-key bar, the task
// manager's load panel at the right, and an options menu over the rows where asked.
QImage handsetScreen(const QString &title, const QStringList &rows, const QString &figure,
                     bool menu)
{
    QImage screen(320, 240, QImage::Format_RGB32);
    screen.fill(QColor(245, 246, 248));
    QPainter painter(&screen);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    painter.fillRect(0, 0, 320, 22, QColor(40, 48, 58));
    painter.fillRect(0, 216, 320, 24, QColor(40, 48, 58));
    painter.setPen(Qt::white);
    painter.drawText(QRect(4, 0, 250, 22), Qt::AlignVCenter, title);
    painter.drawText(QRect(4, 216, 100, 24), Qt::AlignVCenter, QStringLiteral("Menu"));
    painter.setPen(Qt::black);
    // Rows are 24 pixels apart from y = 46: three start at 46, 70 and 94. They end at x = 254,
    // clear of the figure, which starts at 266.
    for (int i = 0; i < rows.size(); ++i)
        painter.drawText(QRect(24, 46 + 24 * i, 230, 24), Qt::AlignVCenter, rows[i]);
    painter.drawText(QRect(266, 100, 54, 20), Qt::AlignCenter, figure);
    // The menu covers y from 120 to 214. Three rows end at y = 118, so on the tasks screen it
    // hides none of them and is a difference of its own.
    if (menu) {
        painter.fillRect(4, 120, 120, 94, Qt::white);
        painter.drawRect(4, 120, 120, 94);
        painter.drawText(QRect(10, 124, 110, 20), Qt::AlignVCenter, QStringLiteral("Show"));
        painter.drawText(QRect(10, 146, 110, 20), Qt::AlignVCenter, QStringLiteral("Quit"));
    }
    return screen;
}

const QStringList tasks{"Media player", "Snake", "Alarm"};
const QStringList folders{"Documents", "My Music", "Notes link", "Ringtones", "Video"};

// The defaults give the reference screen, so a test row names just what it changes: the rows, the
// figure or the menu.
QImage tasksScreen(const QStringList &rows = tasks, const QString &figure = "41%",
                   bool menu = false)
{
    return handsetScreen("Kestrel", rows, figure, menu);
}

QImage filerScreen(const QStringList &rows = folders)
{
    return handsetScreen("_File_manager_", rows, QString(), false);
}
} // namespace

// Every step's pictures of both sides as a shots run leaves them, the same screen but for the
// board's picture of one step; then the check of those pictures.
void TestBoardTools::checkFailsWhereAUserSeesADifference_data()
{
    // The step has to be a name from screens.list. With another name no picture would be swapped
    // and both sides would stay the same.
    QTest::addColumn<QString>("step");
    QTest::addColumn<QImage>("board");
    QTest::addColumn<bool>("passes");
    QTest::newRow("the same screen") << "tasks" << tasksScreen() << true;
    QTest::newRow("other load figures") << "tasks" << tasksScreen(tasks, "77%") << true;
    // lighter(104) raises the brightness by 4 percent: the title bar's blue goes from 58 to 60,
    // while black stays black. The change is spread over the whole picture but small at each
    // pixel.
    QImage lighter = tasksScreen();
    for (int y = 0; y < lighter.height(); ++y) {
        for (int x = 0; x < lighter.width(); ++x)
            lighter.setPixelColor(x, y, lighter.pixelColor(x, y).lighter(104));
    }
    QTest::newRow("every pixel a little lighter") << "tasks" << lighter << true;
    QTest::newRow("a missing list row") << "tasks" << tasksScreen(tasks.mid(0, 2)) << false;
    QTest::newRow("an options menu on the board only")
        << "tasks" << tasksScreen(tasks, "41%", true) << false;
    QTest::newRow("the language changed")
        << "tasks" << tasksScreen({"Медиаплеер", "Snake", "Alarm"}) << false;
    QTest::newRow("a missing folder") << "filer" << filerScreen(folders.mid(0, 4)) << false;
    // A null image makes the case below write no board picture for this step at all.
    QTest::newRow("no picture from the board") << "tasks" << QImage() << false;
}

void TestBoardTools::checkFailsWhereAUserSeesADifference()
{
    QFETCH(QString, step);
    QFETCH(QImage, board);
    QFETCH(bool, passes);
    QTemporaryDir shots;
    QFile list(QStringLiteral(BOARD_TOOLS "/screens.list"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    int steps = 0;
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        // The step's name is the text before the first '|' of the line. Blank lines and lines
        // starting with '#' were skipped above.
        const QString name = QString::fromUtf8(line.left(line.indexOf('|')));
        const QImage x = name == QLatin1String("filer") ? filerScreen() : tasksScreen();
        QVERIFY(x.save(shots.filePath("x-" + name + ".png")));
        const QImage boardSide = name == step ? board : x;
        if (!boardSide.isNull())
            QVERIFY(boardSide.save(shots.filePath("board-" + name + ".png")));
        ++steps;
    }
    // Guards against a list that was read as empty or nearly so, where the check would have hardly
    // anything to compare.
    QVERIFY(steps > 10);
    const Run run = script({"check", shots.path()}, QProcessEnvironment::systemEnvironment());
    QCOMPARE(run.status, passes ? 0 : 1);
    const QByteArray named = "step " + step.toUtf8() + " (";
    if (passes)
        return;
    QVERIFY2(run.err.contains(named), run.err.constData());
    // After a failure the pictures must still be there to look at. The test writes no diff picture
    // itself, so that one comes from the check, which can make it only when the board's picture
    // exists.
    QVERIFY(QFile::exists(shots.filePath("x-" + step + ".png")));
    if (!board.isNull()) {
        QVERIFY(QFile::exists(shots.filePath("board-" + step + ".png")));
        QVERIFY(QFile::exists(shots.filePath("diff-" + step + ".png")));
    }
}

// Without root the board cannot boot: the test says so and fails, unless it is told that this
// machine cannot boot boards.
void TestBoardTools::aTestThatCannotBootTheBoardFails()
{
    QStringList command{QStringLiteral(BOARD_TOOLS "/run"), "test"};
    if (geteuid() == 0) {
        // A test run by root gives up its rights for the command, as user and group 65534 without
        // further groups, since otherwise the board could really boot.
        const QStringList nobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        // A clone in a folder that only root may enter (/root) cannot be run as another user.
        if (QProcess::execute(nobody.first(),
                              nobody.mid(1) + QStringList{"test", "-x", command.first()}) != 0)
            QSKIP("the source tree cannot be reached by a user other than root here");
        command = nobody + command;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first pass runs without the variable and must end with status 1, the second with
    // HANDSET_NO_BOARD=1 and must end with 0. Both have to print the same explanation.
    for (const QString &told : {QString(), QStringLiteral("1")}) {
        // Removed, not just left alone, because the environment of this test run may already have
        // it set.
        if (told.isEmpty())
            environment.remove("HANDSET_NO_BOARD");
        else
            environment.insert("HANDSET_NO_BOARD", told);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(command.first(), command.mid(1));
        QVERIFY(process.waitForFinished(patienceMs()));
        const QByteArray said = process.readAllStandardError();
        QVERIFY2(said.contains("needs root"), said.constData());
        QVERIFY2(said.contains("HANDSET_NO_BOARD=1"), said.constData());
        QCOMPARE(process.exitCode(), told.isEmpty() ? 1 : 0);
    }
}

HANDSET_TEST_MAIN(QGuiApplication, TestBoardTools)
#include "test_board_tools.moc"
