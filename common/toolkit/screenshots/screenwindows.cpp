/*
 * Keeps track of stacking order by filtering the events of the whole application. Show events of
 * windows reorder shownOrder, paint events inside a screen window raise painted(), and windows()
 * and top() work out their answer from that order on each call.
 */
#include "screenshots/screenwindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

static bool isScreenWindow(const QWidget *w)
{
    return w && w->isWindow() && w->isVisible() && w->windowType() != Qt::ToolTip &&
           !w->testAttribute(Qt::WA_DontShowOnScreen);
}

ScreenWindows::ScreenWindows(QApplication *app, QObject *parent) : QObject(parent)
{
    app->installEventFilter(this);
}

QList<QWidget *> ScreenWindows::windows() const
{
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

QWidget *ScreenWindows::top() const
{
    const QList<QWidget *> all = windows();
    return all.isEmpty() ? nullptr : all.last();
}

bool ScreenWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::Show && widget->isWindow()) {
        // A window shown again moves to the end, that is, to the top. Entries whose widget has
        // been destroyed have become null and go too.
        shownOrder.removeAll(widget);
        shownOrder.removeAll(nullptr);
        shownOrder.append(widget);
    } else if (event->type() == QEvent::Paint && isScreenWindow(widget->window())) {
        emit painted();
    }
    return false;
}
