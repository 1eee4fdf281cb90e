/*
 * Picks, as a window opens, which window gets the keys when it closes, and hands them over then.
 * All instances share keysGivenBackTo: giveKeysBack() sets it and the next choose(), of whichever
 * instance, uses it up.
 */
#include "application/windowbelow.h"

#include "application/zapplication.h"

#include <QApplication>
#include <QWidget>

namespace
{

// The window a closing window gave the keys back to, until the next window opens.
QPointer<QWidget> keysGivenBackTo;

QWidget *mainWindow()
{
    const ZApplication *app = ZApplication::instance();
    return app ? app->mainWidget() : nullptr;
}

} // namespace

void WindowBelow::choose()
{
    QWidget *active = QApplication::activeWindow();
    QWidget *parent = over->parentWidget() ? over->parentWidget()->window() : nullptr;
    if (canTakeKeys(active))
        below = active;
    else if (canTakeKeys(keysGivenBackTo))
        below = keysGivenBackTo;
    else if (canTakeKeys(parent))
        below = parent;
    else if (canTakeKeys(mainWindow()))
        below = mainWindow();
    else
        below = nullptr;
    keysGivenBackTo = nullptr;
}

void WindowBelow::giveKeysBack() const
{
    // The window below may have been hidden or deleted since choose(); a deleted one reads as null
    // here.
    if (!canTakeKeys(below))
        return;
    below->activateWindow();
    keysGivenBackTo = below;
}

bool WindowBelow::canTakeKeys(const QWidget *window) const
{
    return window && window != over && window->isVisible();
}
