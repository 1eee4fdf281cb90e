#pragma once

#include <QPointer>

class QWidget;

// The window a dialog or pop-up was opened over: it had the keys before and takes them again
// when the window over it closes. A window opened right after another has closed lies over the
// window the closed one gave the keys back to, while the active window may still be the closed
// one or none at all.
class WindowBelow
{
public:
    explicit WindowBelow(QWidget *over) : over(over) {}

    // Chooses the window below as the window over it opens: the active window, else the window
    // the keys were just given back to, else the window of its parent, else the application's
    // main window (none is active once another program's window has closed). Never the window
    // over it itself, nor a hidden (closed) window.
    void choose();
    // The chosen window, null when there was none.
    QWidget *window() const { return below; }
    // As the window over it closes: gives the keys to the window below, if it is still shown.
    void giveKeysBack() const;

private:
    bool canTakeKeys(const QWidget *window) const;

    QWidget *over;
    QPointer<QWidget> below;
};
