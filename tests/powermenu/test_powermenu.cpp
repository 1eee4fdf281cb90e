#include "handsettest.h"
#include "powermenu/gui.h"

#include "application/zapplication.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <optional>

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
// (the menu picture in the given format) and three scripts that only note in "ran.log" that
// they ran.
class MenuFolder
{
public:
    explicit MenuFolder(const std::optional<QByteArray> &conf = fixtureConf,
                        QImage::Format vellumFormat = QImage::Format_RGB32)
    {
        QDir::setCurrent(dir.path());
        if (conf)
            write("conf.ini", *conf);
        picture(vellumColor).convertToFormat(vellumFormat).save("vellum.png");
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

// Where the fixture picture shows on the window when start_x and start_y are left as they are.
const QRect pictureOnWindow(start, QSize(300, 220));

// The smallest rectangle holding every pixel that differs from the window without a
// highlight: the fixture picture where it shows, black elsewhere.
QRect changedOn(const QImage &screen, const QRect &picture = pictureOnWindow)
{
    QRect box;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (rgb(screen, x, y) != (picture.contains(x, y) ? vellumColor : QRgb(0)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Whether any pixel of area is a blend of the highlight and the picture: a smooth outline.
bool blendedIn(const QImage &screen, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (rgb(screen, x, y) != lineColor && rgb(screen, x, y) != vellumColor)
                return true;
    return false;
}

// The contrast ratio of two colours by their relative luminance, 1 (none) to 21 (black and
// white).
double contrast(QRgb a, QRgb b)
{
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
        QVERIFY(QTest::qWaitForWindowExposed(&window, patienceMs()));
        press(window, keys);
        QCOMPARE(window.selection, selection);
        QCOMPARE(window.onCancelRow, onCancelRow);
        const QRect field = onCancelRow ? cancelField : actionFields[selection];
        QCOMPARE(highlightOn(onScreen(window)), field.translated(start));
    }

    // The highlight read from the screen: exactly the field's pixels, in line_color, dotted
    // while chosen and solid and smooth once pressed, drawn over the picture at start, whatever
    // the format of the picture's file.
    void highlightPixels_data()
    {
        QTest::addColumn<QImage::Format>("vellumFormat");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QRect>("field");
        QTest::addColumn<bool>("pressed");
        const struct {
            const char *name;
            QImage::Format format;
        } formats[] = {{"colour", QImage::Format_RGB32},
                       {"grey", QImage::Format_Grayscale8},
                       {"palette", QImage::Format_Indexed8}};
        for (const auto &f : formats) {
            auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s picture, %s", f.name, name) << f.format;
            };
            row("action") << QList<int>{} << actionFields[1] << false;
            row("action pressed") << QList<int>{Qt::Key_Return} << actionFields[1] << true;
            row("cancel") << QList<int>{Qt::Key_Down} << cancelField << false;
            row("cancel pressed") << QList<int>{Qt::Key_Down, Qt::Key_Return} << cancelField
                                  << true;
        }
    }
    void highlightPixels()
    {
        QFETCH(QImage::Format, vellumFormat);
        QFETCH(QList<int>, keys);
        QFETCH(QRect, field);
        QFETCH(bool, pressed);
        MenuFolder folder(fixtureConf, vellumFormat);
        QCOMPARE(QImage(QStringLiteral("vellum.png")).format(), vellumFormat);
        MyZKbMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, patienceMs()));
        press(window, keys);
        const QImage screen = onScreen(window);
        const QRect onWindow = field.translated(start);
        QCOMPARE(highlightOn(screen), onWindow);
        QCOMPARE(changedOn(screen), onWindow);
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
        // Crisp dots while chosen; the pressed outline's corners are smoothed.
        QCOMPARE(blendedIn(screen, onWindow), pressed);
    }

    // Hostile sizes and offsets in conf.ini: the window paints at once, and only the part of
    // the highlight that lies on the picture shows. outline is where the chosen field's dots
    // show on the window; nothing outside it changes once the field is pressed either.
    void hostileConfPaintsOnlyWhatShows_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QRect>("picture");
        QTest::addColumn<QRect>("outline");
        auto row = [](const char *name, const QByteArray &lines, const QList<int> &keys,
                      const QRect &picture, const QRect &outline) {
            QTest::addRow("%s", name) << lines << keys << picture << outline;
            QTest::addRow("%s, pressed", name)
                << lines << (keys + QList<int>{Qt::Key_Return}) << picture << outline;
        };
        const QList<int> none;
        const QRect whole = pictureOnWindow;
        row("width INT_MAX", "width0=2147483647\n", none, whole, {134, 66, 170, 40});
        row("19-digit width", "width0=9999999999999999999\n", none, whole, {134, 66, 170, 40});
        // The dots keep their phase from the field's true corner.
        row("width and height INT_MAX", "width0=2147483647\nheight0=2147483647\n", none, whole,
            {134, 66, 169, 159});
        row("width INT_MIN", "width0=-2147483648\n", none, whole, {});
        row("negative width", "width0=-50\n", none, whole, {});
        row("negative height", "height0=-40\n", none, whole, {});
        row("19-digit negative height", "height0=-9999999999999999999\n", none, whole, {});
        row("offset near INT_MAX", "shut_x=2147483000\n", none, whole, {});
        row("offset and width near INT_MAX", "shut_x=2147483000\nwidth0=2147483647\n", none, whole,
            {});
        row("offset INT_MIN, width INT_MAX", "shut_x=-2147483648\nwidth0=2147483647\n", none, whole,
            {});
        row("from far left into the picture", "shut_x=-2147483000\nwidth0=2147483647\n", none,
            whole, {4, 66, 300, 40});
        row("top INT_MAX", "icon0_y=2147483647\n", none, whole, {});
        row("top INT_MIN, height INT_MAX", "icon0_y=-2147483648\nheight0=2147483647\n", none, whole,
            {});
        row("cancel INT_MAX in size", "cancel_x=-5\nwidth1=2147483647\nheight1=2147483647\n",
            {Qt::Key_Down}, whole, {5, 176, 299, 1});
        row("along the picture's right edge", "shut_x=250\n", none, whole, {254, 66, 50, 40});
        row("one past the right edge", "shut_x=251\n", none, whole, {255, 66, 49, 40});
        row("picture at INT_MAX", "start_x=2147483647\n", none, {}, {});
        row("picture at INT_MIN", "start_x=-2147483648\nstart_y=-2147483648\n", none, {}, {});
        row("picture partly left of the window", "start_x=-100\n", none, {0, 6, 200, 220},
            {30, 66, 50, 40});
        row("picture partly above the window", "start_y=-50\n", none, {4, 0, 300, 170},
            {134, 10, 50, 40});
    }
    void hostileConfPaintsOnlyWhatShows()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QList<int>, keys);
        QFETCH(QRect, picture);
        QFETCH(QRect, outline);
        // The first line naming a key wins, so these replace the fixture's own.
        MenuFolder folder(lines + fixtureConf);
        MyZKbMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, patienceMs()));
        press(window, keys);
        const QImage screen = onScreen(window);
        const QRect changed = changedOn(screen, picture);
        QVERIFY2(changed.isEmpty() || outline.contains(changed),
                 qPrintable(QStringLiteral("changed %1,%2 %3x%4")
                                .arg(changed.x())
                                .arg(changed.y())
                                .arg(changed.width())
                                .arg(changed.height())));
        if (window.selection <= 2 && !window.cancelPressed)
            QCOMPARE(highlightOn(screen), outline);
    }

    // The delivered line colour stands out on the delivered picture wherever the highlight is
    // drawn: by the contrast ratio asked of text, 4.5, against the picture's pixel beneath.
    void deliveredHighlightStandsOut_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("flash mode") << QList<int>{Qt::Key_Left};
        QTest::newRow("power off") << QList<int>{};
        QTest::newRow("restart") << QList<int>{Qt::Key_Right};
        QTest::newRow("cancel") << QList<int>{Qt::Key_Down};
        QTest::newRow("flash mode pressed") << QList<int>{Qt::Key_Left, Qt::Key_Return};
        QTest::newRow("power off pressed") << QList<int>{Qt::Key_Return};
        QTest::newRow("restart pressed") << QList<int>{Qt::Key_Right, Qt::Key_Return};
        QTest::newRow("cancel pressed") << QList<int>{Qt::Key_Down, Qt::Key_Return};
    }
    void deliveredHighlightStandsOut()
    {
        QFETCH(QList<int>, keys);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(qEnvironmentVariable("HANDSET_APPS_DIR") + QStringLiteral("/powermenu"));
        MyZKbMain window;
        const QImage picture = window.background.convertToFormat(QImage::Format_RGB32);
        QDir::setCurrent(previous);
        QVERIFY(!picture.isNull());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, patienceMs()));
        press(window, keys);
        const QImage screen = onScreen(window);
        const QRgb line = QRgb(window.conf.line_color) & 0xffffff;
        const QPoint at(window.conf.start_x, window.conf.start_y);
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (rgb(screen, x + at.x(), y + at.y()) != line)
                    continue;
                ++drawn;
                const QRgb beneath = rgb(picture, x, y);
                QVERIFY2(contrast(line, beneath) >= 4.5,
                         qPrintable(QStringLiteral("%1 on %2 at %3,%4")
                                        .arg(line, 6, 16, QLatin1Char('0'))
                                        .arg(beneath, 6, 16, QLatin1Char('0'))
                                        .arg(x)
                                        .arg(y)));
            }
        }
        QVERIFY(drawn > 100);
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
        MenuFolder folder(std::nullopt);
        MyZKbMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, patienceMs()));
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
