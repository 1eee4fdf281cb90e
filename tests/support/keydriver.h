#pragma once

#include "application/zapplication.h"
#include "handsettest.h"
#include "platform/handsetkeys.h"
#include "screenshots/screensettled.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

// The one key driver of the tests. It presses keys the way a user's keys arrive: into the
// window of the program that has the keyboard focus, whatever window or pop-up is on top, and
// through the application object. Keys are Qt keys of the PC keyboard (F4 and F5 the soft
// keys, characters as typed) or names of the handset's key table ("SoftLeft", "Down", "5").
//
// On the test's own X server (a test added with XVFB) a key is a real X key event sent with
// xdotool, so the X server's keyboard focus decides where it goes; the pointer is moved off the
// handset screen first, as keys then follow the focus alone. Elsewhere a key is posted to the
// focus window, as the platform delivers it.
//
// A key is pressed once the screen has settled (a window has the focus and, when a modal
// window is open, it is the topmost one) and the key before it has reached a window of the
// program. A key that opens a dialog or pop-up thus goes to the window it was meant for, and
// the keys after it go into the dialog while its nested loop runs.
namespace KeyDriver
{

// A pseudo key: the program hides the topmost modal window.
constexpr int Hide = -1;

// Whether keys travel through a real X server: only the test's own virtual one (a test added
// with XVFB), never a desktop the test binary was started on by hand.
inline bool throughX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           qEnvironmentVariable("HANDSET_TEST_XVFB") == QLatin1String("1");
}

// The Qt key of a name of the handset's key table; fails the test for an unknown name.
inline int qtKey(const QString &name)
{
    const int key = HandsetKey::qtKeyForName(name);
    if (!key)
        QTest::qFail(qPrintable("no key is named " + name), __FILE__, __LINE__);
    return key;
}

// The soft keys as a user presses them, for tests that press them often.
inline const int SoftLeft = HandsetKey::qtKeyForName(QStringLiteral("SoftLeft"));
inline const int SoftRight = HandsetKey::qtKeyForName(QStringLiteral("SoftRight"));

inline QList<int> qtKeys(const QStringList &names)
{
    QList<int> keys;
    for (const QString &name : names)
        keys << qtKey(name);
    return keys;
}

namespace detail
{

// Counts the key presses that reach a window of the program, before the window acts on them.
class Arrivals : public QObject
{
public:
    static Arrivals &instance()
    {
        static QPointer<Arrivals> arrivals;
        if (!arrivals) {
            arrivals = new Arrivals;
            arrivals->setParent(qApp);
            qApp->installEventFilter(arrivals);
        }
        return *arrivals;
    }
    int count = 0;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && receiver->isWindowType())
            ++count;
        return false;
    }
};

// The X key name of a Qt key, empty when the driver knows none.
inline QString xKeyName(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'))
        return QString(QChar(key));
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("Return");
    case Qt::Key_Enter:
        return QStringLiteral("KP_Enter");
    case Qt::Key_Left:
        return QStringLiteral("Left");
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Right:
        return QStringLiteral("Right");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    case Qt::Key_Backspace:
        return QStringLiteral("BackSpace");
    case Qt::Key_Delete:
        return QStringLiteral("Delete");
    case Qt::Key_Home:
        return QStringLiteral("Home");
    case Qt::Key_End:
        return QStringLiteral("End");
    case Qt::Key_Space:
        return QStringLiteral("space");
    case Qt::Key_Period:
        return QStringLiteral("period");
    default:
        return QString();
    }
}

inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

inline bool sendThroughX(int key)
{
    static const bool pointerAway = xdotool({"mousemove", "0", "0"});
    const QString name = xKeyName(key);
    if (!pointerAway || name.isEmpty()) {
        qWarning("KeyDriver: cannot send key 0x%x through X", key);
        return false;
    }
    return xdotool({"key", name});
}

// Posts the key to the focus window as the platform delivers one. Characters are given as
// typed ('a', 'H', '.'), other keys as Qt keys.
inline bool postToFocusWindow(int key)
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return false;
    const bool typed = key > 0 && key < 0x100;
    const QString text = typed ? QString(QChar(key)) : QString();
    const int code = typed ? QChar(key).toUpper().unicode() : key;
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, text));
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, text));
    return true;
}

} // namespace detail

// Plays keys into the screen as they become due (see above), from whatever event loop runs,
// nested ones included, while it lives.
class Player : public QObject
{
public:
    explicit Player(QList<int> keys) : keys(std::move(keys))
    {
        connect(&timer, &QTimer::timeout, this, &Player::tick);
        timer.start(5);
    }

    // Every key has been pressed and has reached a window of the program.
    bool finished() const { return keys.isEmpty() && !awaiting(); }
    // A key could not be sent at all; the keys after it were dropped.
    bool failed() const { return sendFailed; }

private:
    bool awaiting() const { return detail::Arrivals::instance().count < arrivalsDue; }

    void tick()
    {
        if (keys.isEmpty() || awaiting() || !screenSettled())
            return;
        const int key = keys.takeFirst();
        if (key == Hide) {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->hide();
            return;
        }
        arrivalsDue = detail::Arrivals::instance().count + 1;
        if (!(throughX() ? detail::sendThroughX(key) : detail::postToFocusWindow(key))) {
            sendFailed = true;
            keys.clear();
            arrivalsDue = 0;
        }
    }

    QList<int> keys;
    QTimer timer;
    int arrivalsDue = 0;
    bool sendFailed = false;
};

// Ends the run of a window's exec(): a pop-up's or a full-screen dialog's.
inline void endRun(QWidget *window)
{
    window->hide();
    ZApplication::instance()->exit_loop(window);
}

// Presses keys and waits until they have all reached the program; false when they did not
// (the screen never settled, or a key went to no window of the program). If keys are still
// due after a few seconds, every modal window still running is ended, so that a test whose
// keys went astray goes on and fails.
inline bool pressAll(const QList<int> &keys)
{
    Player player(keys);
    bool timedOut = false;
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window->isVisible() && window->isModal())
                endRun(window);
        }
    });
    safetyNet.start(patienceMs());
    return QTest::qWaitFor([&] { return player.finished() || timedOut; }, 4 * patienceMs()) &&
           player.finished() && !player.failed() && !timedOut;
}

inline bool pressAll(const QStringList &names)
{
    return pressAll(qtKeys(names));
}

inline void press(int key)
{
    QVERIFY2(pressAll(QList<int>{key}), "the key reached no window of the program");
}

inline void press(const QString &name)
{
    press(qtKey(name));
}

// What exec() gave, and whether the window closed before the safety net ended its run.
struct ExecRun {
    int result = -1;
    bool closedInTime = true;
};

// Runs window->exec() (a pop-up or a full-screen dialog) and, once the screen has settled, does
// actions in it. If it is still running a few seconds later its run is ended, so that the test
// goes on and fails.
template <class Window> ExecRun execWhile(Window *window, const std::function<void()> &actions)
{
    ExecRun run;
    QTimer::singleShot(0, window, [actions] {
        if (QTest::qWaitFor(screenSettled, patienceMs()))
            actions();
    });
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, window, [&run, window] {
        run.closedInTime = false;
        endRun(window);
    });
    safetyNet.start(patienceMs());
    run.result = window->exec();
    return run;
}

// Runs window->exec() and plays the keys into the screen once it shows.
template <class Window> ExecRun execWithKeys(Window *window, const QList<int> &keys)
{
    std::unique_ptr<Player> player;
    return execWhile(window, [&player, keys] { player = std::make_unique<Player>(keys); });
}

} // namespace KeyDriver
