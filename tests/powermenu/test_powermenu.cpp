#include "gui.h"
#include "handsettest.h"

#include "zapplication.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// The fixture picture's geometry: the picture sits at start in the window, each field's
// highlight at its place in picture coordinates.
const QPoint start(4, 6);
const QRect actionFields[] = {{30, 60, 50, 40}, {130, 60, 50, 40}, {230, 60, 50, 40}};
const QRect cancelField(60, 170, 200, 30);
const QRgb lineColor = 0xff0000;
const QRgb vellumColor = 0xdddddd;
const QRgb powerOffColor = 0x2040a0;

const QByteArray fixtureConf = "# fixture layout\n"
                               "icon0_y=60\nicon1_y=170\nwidth0=50\nwidth1=200\n"
                               "height0=40\nheight1=30\nreflash_x=30\nshut_x=130\n"
                               "reboot_x=230\ncancel_x=60\nstart_x=4\nstart_y=6\n"
                               "line_color=16711680\n";

// A working directory like the power menu's own: conf.ini, the two pictures in plain colours
// and three scripts that only note in "ran.log" that they ran.
class MenuFolder
{
public:
    explicit MenuFolder(bool withConf = true)
    {
        QDir::setCurrent(dir.path());
        if (withConf)
            write("conf.ini", fixtureConf);
        picture(vellumColor).save("vellum.png");
        picture(powerOffColor).save("poweroff.png");
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("item%1.sh").arg(i);
            write(name, QStringLiteral("#!/bin/sh\necho item%1 >> ran.log\n").arg(i).toLatin1());
            QFile::setPermissions(name, QFile::permissions(name) | QFile::ExeUser);
        }
    }
    ~MenuFolder() { QDir::setCurrent(previous); }

    static QByteArray ranLog()
    {
        QFile log(QStringLiteral("ran.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

private:
    static QImage picture(QRgb color)
    {
        QImage image(300, 220, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
    static void write(const QString &name, const QByteArray &contents)
    {
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
    }

    const QString previous = QDir::currentPath();
    QTemporaryDir dir;
};

// What the window shows on the screen now.
QImage onScreen(QWidget &window)
{
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xffffff;
}

// The smallest rectangle holding every pixel of the highlight's colour.
QRect highlightOn(const QImage &screen)
{
    QRect box;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (rgb(screen, x, y) == lineColor)
                box |= QRect(x, y, 1, 1);
    return box;
}

void press(MyZKbMain &window, const QList<int> &keys)
{
    for (int key : keys)
        QTest::keyClick(&window, Qt::Key(key));
}

// Shows the window, presses keys once the event loop runs and runs it until the program
// ends. Returns the loop's exit code; the power-off picture's first appearance on the screen
// is kept in powerOff, with whether any script had run by then.
struct Run {
    int exitCode = -1;
    QImage powerOff;
    bool scriptRanBeforePowerOff = false;
};

Run runUntilEnd(MyZKbMain &window, const QList<int> &keys)
{
    Run run;
    window.show();
    QTimer::singleShot(0, &window, [&] { press(window, keys); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (window.powerOffShown && run.powerOff.isNull()) {
            run.powerOff = onScreen(window);
            run.scriptRanBeforePowerOff = QFile::exists(QStringLiteral("ran.log"));
        }
    });
    watch.start(0);
    // Only keeps a program that never ends from holding the test until its time runs out.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { ZApplication::exit(99); });
    watchdog.start(20000);
    run.exitCode = ZApplication::exec();
    return run;
}

} // namespace

class TestPowerMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysMoveTheHighlight_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("selection");
        QTest::addColumn<bool>("onCancelRow");
        QTest::newRow("starts on the middle action") << QList<int>{} << 1 << false;
        QTest::newRow("right") << QList<int>{Qt::Key_Right} << 2 << false;
        QTest::newRow("right from 2 wraps to 0")
            << QList<int>{Qt::Key_Right, Qt::Key_Right} << 0 << false;
        QTest::newRow("left") << QList<int>{Qt::Key_Left} << 0 << false;
        QTest::newRow("left from 0 wraps to 2")
            << QList<int>{Qt::Key_Left, Qt::Key_Left} << 2 << false;
        QTest::newRow("digits 6 and 4")
            << QList<int>{Qt::Key_6, Qt::Key_6, Qt::Key_4} << 2 << false;
        QTest::newRow("down to cancel") << QList<int>{Qt::Key_Down} << 1 << true;
        QTest::newRow("left and right change nothing on cancel")
            << QList<int>{Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right} << 1 << true;
        QTest::newRow("up returns to the earlier action")
            << QList<int>{Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up} << 0 << false;
        QTest::newRow("digits 8 and 2")
            << QList<int>{Qt::Key_6, Qt::Key_8, Qt::Key_4, Qt::Key_2} << 2 << false;
        QTest::newRow("other keys ignored")
            << QList<int>{Qt::Key_A, Qt::Key_1, Qt::Key_F1, Qt::Key_F3, Qt::Key_Escape} << 1
            << false;
    }
    void keysMoveTheHighlight()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, selection);
        QFETCH(bool, onCancelRow);
        MenuFolder folder;
        MyZKbMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, keys);
        QCOMPARE(window.selection, selection);
        QCOMPARE(window.onCancelRow, onCancelRow);
        const QRect field = onCancelRow ? cancelField : actionFields[selection];
        QCOMPARE(highlightOn(onScreen(window)), field.translated(start));
    }

    // The highlight read from the screen: exactly the field's pixels, in line_color, dotted
    // while chosen and solid once pressed, drawn over the picture at start.
    void highlightPixels_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QRect>("field");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("action") << QList<int>{} << actionFields[1] << false;
        QTest::newRow("action pressed") << QList<int>{Qt::Key_Return} << actionFields[1] << true;
        QTest::newRow("cancel") << QList<int>{Qt::Key_Down} << cancelField << false;
        QTest::newRow("cancel pressed")
            << QList<int>{Qt::Key_Down, Qt::Key_Return} << cancelField << true;
    }
    void highlightPixels()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QRect, field);
        QFETCH(bool, pressed);
        MenuFolder folder;
        MyZKbMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, keys);
        const QImage screen = onScreen(window);
        const QRect onWindow = field.translated(start);
        QCOMPARE(highlightOn(screen), onWindow);
        // Outline only: the picture shows inside it and around it.
        QCOMPARE(rgb(screen, onWindow.center().x(), onWindow.center().y()), vellumColor);
        QCOMPARE(rgb(screen, onWindow.left() - 1, onWindow.center().y()), vellumColor);
        QCOMPARE(rgb(screen, start.x(), start.y()), vellumColor);
        QCOMPARE(rgb(screen, start.x() - 1, start.y() - 1), QRgb(0));
        // The middle of the top edge: dotted while chosen, every pixel once pressed.
        const int middle = onWindow.center().x();
        const bool solid = rgb(screen, middle, onWindow.top()) == lineColor &&
                           rgb(screen, middle + 1, onWindow.top()) == lineColor;
        QCOMPARE(solid, pressed);
    }

    // What runs after the keys: the pressed action's script once, after the power-off
    // picture was on the screen, then the program ends; cancel and the red key run nothing.
    void pressCarriesOut_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QByteArray>("ran");
        QTest::newRow("middle action") << QList<int>{Qt::Key_Return} << QByteArray("item1\n");
        QTest::newRow("action after moving")
            << QList<int>{Qt::Key_Right, Qt::Key_Return} << QByteArray("item2\n");
        QTest::newRow("digit 5 presses")
            << QList<int>{Qt::Key_4, Qt::Key_5} << QByteArray("item0\n");
        QTest::newRow("cancel") << QList<int>{Qt::Key_Down, Qt::Key_Return} << QByteArray();
        QTest::newRow("red key") << QList<int>{Qt::Key_F2} << QByteArray();
        QTest::newRow("second press")
            << QList<int>{Qt::Key_Return, Qt::Key_Return} << QByteArray("item1\n");
        QTest::newRow("moves after a press")
            << QList<int>{Qt::Key_Return, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down}
            << QByteArray("item1\n");
        QTest::newRow("red key after a press")
            << QList<int>{Qt::Key_Right, Qt::Key_Return, Qt::Key_F2} << QByteArray("item2\n");
        QTest::newRow("keys after cancel")
            << QList<int>{Qt::Key_Down, Qt::Key_Return, Qt::Key_Up, Qt::Key_Return} << QByteArray();
    }
    void pressCarriesOut()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QByteArray, ran);
        MenuFolder folder;
        MyZKbMain window;
        const Run run = runUntilEnd(window, keys);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(MenuFolder::ranLog(), ran);
        if (ran.isEmpty()) {
            QVERIFY(run.powerOff.isNull());
            return;
        }
        QVERIFY(!run.powerOff.isNull());
        QVERIFY(!run.scriptRanBeforePowerOff);
        QCOMPARE(rgb(run.powerOff, 0, 0), powerOffColor);
        QCOMPARE(highlightOn(run.powerOff), QRect());
    }

    void redKeyClosesTheWindow()
    {
        MenuFolder folder;
        MyZKbMain window;
        runUntilEnd(window, {Qt::Key_F2});
        QVERIFY(!window.isVisible());
    }

    // Without conf.ini the picture sits at the corner, the highlight has no size, and a
    // press still carries out the middle action.
    void worksWithoutConf()
    {
        MenuFolder folder(false);
        MyZKbMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(rgb(onScreen(window), 0, 0), vellumColor);
        QCOMPARE(highlightOn(onScreen(window)), QRect());
        const Run run = runUntilEnd(window, {Qt::Key_Return});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(MenuFolder::ranLog(), QByteArray("item1\n"));
    }

    // The built program, started in a fixture folder with keys played in by the toolkit.
    void builtProgram_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QByteArray>("ran");
        QTest::newRow("middle action") << "Return" << QByteArray("item1\n");
        QTest::newRow("after moving") << "Right Right Return" << QByteArray("item0\n");
        QTest::newRow("cancel") << "Down Return" << QByteArray();
    }
    void builtProgram()
    {
        QFETCH(QString, keys);
        QFETCH(QByteArray, ran);
        MenuFolder folder;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HANDSET_KEYS"), keys);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(qEnvironmentVariable("HANDSET_APPS_DIR") + "/powermenu/powermenu");
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(MenuFolder::ranLog(), ran);
    }
};

HANDSET_TEST_MAIN(ZApplication, TestPowerMenu)

#include "test_powermenu.moc"
