// Under a desktop window manager every window of a program sits, undecorated, over the
// handset's screen. Runs on a virtual X server of its own, with a window manager from Debian
// started on it.
#include "handsettest.h"
#include "keydriver.h"
#include "openbox.h"
#include "platform/channels.h"

#include "application/zapplication.h"
#include "dialogs/mybasedlg.h"
#include "dialogs/zmessagedlg.h"
#include "dialogs/zpopup.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlistbox.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zsoftkey.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace
{

// What an X client tool prints about a window.
QString xTool(const QString &program, const QStringList &arguments)
{
    // Gives an empty string when the tool does not start, runs longer than ten seconds or exits
    // with an error. Callers read that as no answer yet, so a retrying check can simply ask again.
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// Reads the whole number after "label:", so "Width: 320" with the label "Width" gives 320. Without
// a match it gives -9999, which makes a rectangle that cannot equal the handset's screen.
int field(const QString &text, const QString &label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) +
                                     QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -9999;
}

// Where the X server shows the window's own area, as xwininfo reads it.
QRect placeOnScreen(const QWidget *window)
{
    const QString info = xTool(QStringLiteral("xwininfo"),
                               {QStringLiteral("-id"), QString::number(window->winId())});
    return QRect(field(info, QStringLiteral("Absolute upper-left X")),
                 field(info, QStringLiteral("Absolute upper-left Y")),
                 field(info, QStringLiteral("Width")), field(info, QStringLiteral("Height")));
}

// The border the window manager draws around the window (left, right, top, bottom), as it
// announces it on the window; empty until it has.
QString frameOf(const QWidget *window)
{
    // xprop prints the property as "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0" once it is set, and
    // a line without an equals sign before that. What follows the sign is returned.
    const QString extents =
        xTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                        QStringLiteral("_NET_FRAME_EXTENTS")});
    const int equals = int(extents.indexOf(QLatin1Char('=')));
    return equals < 0 ? QString() : extents.mid(equals + 1).trimmed();
}

// The handset's 320 by 240 screen in the middle of the desktop.
QRect handsetScreen()
{
    // On a desktop of 1024 by 768 this gives the corner (352, 264). The desktop's own left and top
    // are added because the primary screen need not begin at 0, 0.
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    return QRect(desktop.left() + (desktop.width() - 320) / 2,
                 desktop.top() + (desktop.height() - 240) / 2, 320, 240);
}

// The caller owns the window. It needs two rows because the raise test moves the current one from
// 0 to 1 with a real key.
ZKbMainWidget *mainWindow()
{
    auto *window = new ZKbMainWidget(3, nullptr, "ZMainWidget");
    window->setMainWidgetTitle(QStringLiteral("Files"));
    auto *list = new ZListBox(QStringLiteral("%M"), window);
    auto *row = new ZListBoxItem(list);
    row->appendSubItem(0, QStringLiteral("notes.txt"));
    list->insertItem(row);
    auto *second = new ZListBoxItem(list);
    second->appendSubItem(0, QStringLiteral("todo.txt"));
    list->insertItem(second);
    window->setContentWidget(list);
    return window;
}

class Dialog : public MyBaseDlg
{
public:
    Dialog() { setMainWidgetTitle(QStringLiteral("Settings")); }
};

using Builder = std::function<QWidget *(QWidget *below)>;

} // namespace

// Lets a Builder be a column of test data. The macro specializes a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Builder)

class TestWindowManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The window manager must run before the first window is shown, so that it manages that
        // window from the start. A failure here makes Qt Test skip the test functions.
        QVERIFY2(windowManager.start(), "openbox does not start");
        below.reset(mainWindow());
        ZApplication::instance()->setMainWidget(below.get());
        below->show();
        QVERIFY(QTest::qWaitForWindowExposed(below.get(), patienceMs()));
    }

    // The window goes here, while the window manager member still exists, and not with the test
    // object.
    void cleanupTestCase() { below.reset(); }

    void undecoratedOverTheHandsetScreen_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::newRow("main window") << Builder([](QWidget *) { return mainWindow(); });
        QTest::newRow("full-screen dialog") << Builder([](QWidget *) { return new Dialog; });
        QTest::newRow("message pop-up") << Builder([](QWidget *window) {
            return new ZMessageDlg(QStringLiteral("Exit"), QStringLiteral("You are sure?"),
                                   ZMessageDlg::YesNo, 0, window);
        });
        QTest::newRow("pop-up without a parent") << Builder([](QWidget *) {
            auto *popup = new ZPopup;
            popup->setTitle(QStringLiteral("Waiting"));
            return popup;
        });
    }
    void undecoratedOverTheHandsetScreen()
    {
        QFETCH(Builder, build);
        // Owns the window, so it is also destroyed when a failing check returns early. A window
        // left over would upset the count of two in the raise test.
        std::unique_ptr<QWidget> window(build(below.get()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), patienceMs()));
        // The window manager announces the frame some time after the window appears, so this waits
        // for any answer first; the comparison then tells a real border from a missing one.
        QTRY_VERIFY(!frameOf(window.get()).isEmpty());
        QCOMPARE(frameOf(window.get()), QStringLiteral("0, 0, 0, 0"));
        QTRY_COMPARE(placeOnScreen(window.get()), handsetScreen());
    }

    void optionsMenuOpensInsideItsWindow()
    {
        auto *keys = new ZSoftKey("CST_2", below.get(), below.get());
        // The menu's parent is the bar, and it must still open as part of the main window, not as
        // a window of its own that the window manager would place.
        auto *menu = new ZOptionsMenu(QRect(0, 0, 320, 240), keys);
        menu->insertItem(QStringLiteral("Open"), nullptr, nullptr, nullptr);
        keys->setOptMenu(ZSoftKey::Left, menu);
        below->setSoftKey(keys);
        menu->popup();
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->window(), below.get());
        const QRect onScreen(menu->mapToGlobal(QPoint(0, 0)), menu->size());
        QVERIFY(handsetScreen().contains(onScreen));
        // Closes the menu again, since the window is shared with the tests that follow.
        menu->back();
    }

    // The system asks the application to the front while another program's window is over it
    // and has had the user's keys last: it comes to the top and takes the keys.
    void raisedWindowComesToTheFrontWithTheKeys_data()
    {
        QTest::addColumn<bool>("hiddenBefore");
        QTest::newRow("under another program") << false;
        QTest::newRow("hidden, as after a return to idle") << true;
    }
    void raisedWindowComesToTheFrontWithTheKeys()
    {
        QFETCH(bool, hiddenBefore);
        const quint64 ours = below->winId();
        QProcess idleScreen;
        idleScreen.start(qEnvironmentVariable("HANDSET_APPS_DIR") + "/phone/phone", {});
        QVERIFY(idleScreen.waitForStarted());
        // stacking() lists windows from the bottom up, so last() is the topmost. Waiting for
        // exactly two, with ours not on top, makes sure that the other program's window has really
        // appeared over it.
        QTRY_VERIFY(Openbox::stacking().size() == 2 && Openbox::stacking().last() != ours);
        const quint64 theirs = Openbox::stacking().last();
        QTRY_COMPARE(Openbox::activeWindow(), theirs);
        // A key sent through the X server gives the other window the latest user input, which
        // window managers may weigh when another window asks for the focus.
        QVERIFY(QProcess::execute("xdotool", {"key", "Down"}) == 0);
        // A hidden window has to be shown again as well as raised, which is the harder case.
        if (hiddenBefore)
            below->hide();

        // The process sends the request to itself. The retrying checks that follow keep the event
        // loop running, so it can be acted on meanwhile.
        QVERIFY(Channel::sendRaise(QCoreApplication::applicationPid()));
        QTRY_COMPARE(Openbox::stacking().last(), ours);
        QTRY_COMPARE(Openbox::activeWindow(), ours);
        auto *list = below->findChild<ZListBox *>();
        list->setCurrentItem(0);
        // Goes through the X server, so it arrives only if the window really has the keyboard. The
        // comparison below does not retry and counts on press() returning after the key was
        // handled.
        KeyDriver::press(QStringLiteral("Down"));
        QCOMPARE(list->currentItem(), 1);
        // The next row again expects exactly two windows, so this program has to be gone before it
        // starts.
        idleScreen.kill();
        idleScreen.waitForFinished();
    }

private:
    Openbox windowManager;
    // Built in initTestCase() and shared by the tests, which use it as the window underneath, the
    // menu's host and the window to raise.
    std::unique_ptr<ZKbMainWidget> below;
};

HANDSET_TEST_MAIN(ZApplication, TestWindowManager)
#include "test_windowmanager.moc"
