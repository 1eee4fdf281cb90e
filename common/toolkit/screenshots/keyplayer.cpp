/*
 * Drives a program from the environment by a chain of single-shot timers. The first paint reported
 * by ScreenWindows calls start(), which either ends the process or sets the timer for
 * sendNextKey(); that method plays one key per call and sets its own next timer until the list is
 * empty. No call blocks, so the program's event loop runs between keys.
 */
#include "screenshots/keyplayer.h"

#include "screenshots/firstframe.h"

#include "platform/handsetkeys.h"
#include "screenshots/screensettled.h"
#include "screenshots/screenwindows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

static const int KeyInterval = 150;
static const int SettleCheck = 10;
// A screen that never settles (every window hidden, say) gets the key anyway after this long.
static const int SettlePatience = 3000;
static const int QuitDelay = 700;

KeyPlayer *KeyPlayer::installFromEnvironment(QApplication *app)
{
    if (!app)
        return nullptr;
    // Tested first, so it wins when both variables are set.
    if (qEnvironmentVariableIsSet("HANDSET_EXIT_ON_FIRST_PAINT"))
        return new KeyPlayer(app, {}, ExitOnFirstPaint);
    // Set but empty still installs a player: with no keys to play, it just quits after the first
    // paint.
    if (!qEnvironmentVariableIsSet("HANDSET_KEYS"))
        return nullptr;
    const QStringList keys =
        qEnvironmentVariable("HANDSET_KEYS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return new KeyPlayer(app, keys, QuitAfterKeys);
}

KeyPlayer::KeyPlayer(QApplication *app, const QStringList &keys, End end)
    : QObject(app), screen(new ScreenWindows(app, this)), keys(keys), end(end)
{
    // Later paints must not start a second chain of timers, hence the single shot.
    connect(screen, &ScreenWindows::painted, this, &KeyPlayer::start, Qt::SingleShotConnection);
}

void KeyPlayer::start()
{
    if (end == ExitOnFirstPaint) {
        // The paint events of this turn end before the frame goes out.
        QTimer::singleShot(0, [] { exitOnceFrameIsShown(); });
        return;
    }
    QTimer::singleShot(KeyInterval, this, &KeyPlayer::sendNextKey);
}

void KeyPlayer::sendNextKey()
{
    if (keys.isEmpty()) {
        if (end == QuitAfterKeys) {
            QTimer::singleShot(QuitDelay, qApp, [] {
                QCoreApplication::quit();
                // A program whose event loops keep running still ends.
                QTimer::singleShot(3000, [] { std::_Exit(0); });
            });
        }
        return;
    }
    QWidget *top = screen->top();
    // Polls every 10 ms, at most 300 times per key. If there is still no top window by then, the
    // key is taken from the list but goes nowhere.
    if ((!top || !screenSettled()) && waitedMs < SettlePatience) {
        waitedMs += SettleCheck;
        QTimer::singleShot(SettleCheck, this, &KeyPlayer::sendNextKey);
        return;
    }
    waitedMs = 0;
    const QString name = keys.takeFirst();
    const int key = HandsetKey::qtKeyForName(name);
    if (key && top) {
        QWidget *target = top->focusWidget() ? top->focusWidget() : top;
        // One-character names such as digits carry themselves as text, so that input fields can
        // insert them; "Return" carries none.
        const QString text = name.size() == 1 ? name : QString();
        // Posted rather than sent: a key that opens a dialog with its own event loop would hold up
        // a direct send until the dialog closed, and the timer for the next key would not be set.
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    } else if (!key) {
        qWarning("keys: unknown key name %s", qPrintable(name));
    }
    QTimer::singleShot(KeyInterval, this, &KeyPlayer::sendNextKey);
}
