/*
 * Asks Qt for its focus window, active window and active modal widget; without a modal, any active
 * window will do.
 */
#include "screenshots/screensettled.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

bool screenSettled()
{
    const QWidget *modal = QApplication::activeModalWidget();
    return QGuiApplication::focusWindow() && QApplication::activeWindow() &&
           (!modal || QApplication::activeWindow() == modal);
}
