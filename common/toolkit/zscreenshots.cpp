/*
 * Watches the events of a whole application, saves a PNG of the screen after it repaints, and can
 * type a scripted list of keys. The first paint in a screen window sets things going: it either
 * ends the process or starts the key timer, and paints from then on lead to at most one pending
 * save at a time. Keys go to the topmost window, whose repaint in turn brings the next picture.
 * The order in which windows were shown decides which one is on top, for both pictures and keys.
 */
#include "zscreenshots.h"

#include "handsetkeys.h"
#include "zglobal.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

static const int KeyInterval = 150;
static const int QuitDelay = 700;

// Returns null when none of the three settings asks for work. The recorder is a child of app,
// which deletes it. keysSet is kept apart from the list: a HANDSET_KEYS that is set but empty
// sends nothing and still quits the program.
ZScreenshots *ZScreenshots::installFromEnvironment(QApplication *app)
{
    const QString dir = qEnvironmentVariable("HANDSET_SHOTS");
    const bool keysSet = qEnvironmentVariableIsSet("HANDSET_KEYS");
    const bool exitOnFirstPaint = qEnvironmentVariableIsSet("HANDSET_EXIT_ON_FIRST_PAINT");
    if (!app || (dir.isEmpty() && !keysSet && !exitOnFirstPaint))
        return nullptr;
    const QStringList keys =
        qEnvironmentVariable("HANDSET_KEYS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto *recorder =
        new ZScreenshots(app, dir, qEnvironmentVariable("HANDSET_SHOT_LABEL"), keys, keysSet);
    recorder->exitOnFirstPaint = exitOnFirstPaint;
    return recorder;
}

ZScreenshots::ZScreenshots(QApplication *app, const QString &dir, const QString &label,
                           const QStringList &keys, bool quitAfterKeys)
    : QObject(app), dir(dir), keys(keys), quitAfterKeys(quitAfterKeys)
{
    prefix = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!label.isEmpty())
        prefix += QLatin1Char('-') + label;
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    app->installEventFilter(this);
}

// Runs of other characters become a single hyphen, and hyphens at the ends go: "My Menu (2)" gives
// "my-menu-2".
QString ZScreenshots::screenName(const QWidget *window)
{
    QString name = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
    QString out;
    for (const QChar c : name.toLower()) {
        const bool keep = c.isLetterOrNumber() && c.unicode() < 128;
        if (keep)
            out += c;
        else if (!out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    }
    while (out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("screen") : out;
}

static bool isScreenWindow(const QWidget *w)
{
    return w && w->isWindow() && w->isVisible() && !(w->windowType() == Qt::ToolTip) &&
           !w->testAttribute(Qt::WA_DontShowOnScreen);
}

QList<QWidget *> ZScreenshots::windowsOnScreen() const
{
    // Windows shown before the recorder came lie below the ones it saw shown.
    QList<QWidget *> windows;
    const QList<QWidget *> all = QApplication::topLevelWidgets();
    for (QWidget *w : all) {
        if (isScreenWindow(w) && !shownOrder.contains(w))
            windows.append(w);
    }
    for (const QPointer<QWidget> &w : shownOrder) {
        if (isScreenWindow(w))
            windows.append(w);
    }
    return windows;
}

QWidget *ZScreenshots::topWindow() const
{
    const QList<QWidget *> windows = windowsOnScreen();
    return windows.isEmpty() ? nullptr : windows.last();
}

bool ZScreenshots::eventFilter(QObject *watched, QEvent *event)
{
    // grab() makes widgets paint; without this flag those paints would schedule another save each
    // time.
    if (grabbing || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::Show && widget->isWindow()) {
        // A window shown again moves to the top, and entries of deleted windows are dropped.
        shownOrder.removeAll(widget);
        shownOrder.removeAll(nullptr);
        shownOrder.append(widget);
    } else if (event->type() == QEvent::Paint && isScreenWindow(widget->window())) {
        scheduleSave();
    }
    // The event is only observed, never held back.
    return false;
}

void ZScreenshots::scheduleSave()
{
    if (!started) {
        started = true;
        if (exitOnFirstPaint) {
            // The start-up benchmark times a program up to here; the frame is on screen.
            QTimer::singleShot(0, [] { std::_Exit(0); });
            return;
        }
        QTimer::singleShot(KeyInterval, this, &ZScreenshots::sendNextKey);
    }
    // Several paints before the zero timer fires share one save.
    if (savePending || dir.isEmpty())
        return;
    savePending = true;
    QTimer::singleShot(0, this, &ZScreenshots::saveScreen);
}

void ZScreenshots::saveScreen()
{
    savePending = false;
    QWidget *top = topWindow();
    if (!top)
        return;
    // The handset screen as the user sees it: every window on it, the latest shown on top.
    const QRect screen = ZGlobal::getScreenR();
    QImage frame(screen.size(), QImage::Format_RGB32);
    frame.fill(Qt::black);
    grabbing = true;
    {
        // The painter must end before the frame is compared and saved, hence the block.
        QPainter p(&frame);
        const QList<QWidget *> windows = windowsOnScreen();
        for (QWidget *w : windows) {
            const QPixmap shot = w->grab();
            p.drawPixmap(w->geometry().topLeft() - screen.topLeft(), shot);
        }
    }
    grabbing = false;
    const QString name = screenName(top);
    // A repaint that leaves the picture under this name unchanged writes no file and uses no
    // number.
    if (lastSaved.value(name) == frame)
        return;
    lastSaved.insert(name, frame);
    const QString path = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(dir, prefix)
                             .arg(++sequence, 2, 10, QLatin1Char('0'))
                             .arg(name);
    if (frame.save(path))
        emit saved(path);
    else
        qWarning("screenshots: cannot write %s", qPrintable(path));
}

// One key per tick: three keys go out about 150, 300 and 450 ms after the first paint, the empty
// list is found at 600, and quit follows at 1300.
void ZScreenshots::sendNextKey()
{
    if (keys.isEmpty()) {
        if (quitAfterKeys) {
            // The delay leaves time for the last key's screen to be painted and saved.
            QTimer::singleShot(QuitDelay, qApp, [] {
                QCoreApplication::quit();
                // A program whose event loops keep running still ends.
                QTimer::singleShot(3000, [] { std::_Exit(0); });
            });
        }
        return;
    }
    const QString name = keys.takeFirst();
    const int key = HandsetKey::qtKeyForName(name);
    QWidget *top = topWindow();
    if (key && top) {
        QWidget *target = top->focusWidget() ? top->focusWidget() : top;
        // Only a one-character name is also sent as text, so "5" carries the text 5 while a longer
        // name sends just its key code.
        const QString text = name.size() == 1 ? name : QString();
        // The event queue takes ownership of posted events, so they are made with new and not
        // deleted here.
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    } else if (!key) {
        qWarning("screenshots: unknown key name %s", qPrintable(name));
    }
    QTimer::singleShot(KeyInterval, this, &ZScreenshots::sendNextKey);
}
