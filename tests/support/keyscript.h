#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Presses Qt keys into modal windows in order: each step waits until its window is the active
// modal window, then posts the key to that window's focus widget. Posting (rather than
// sending) lets a key open a nested loop without blocking the script.
class KeyScript : public QObject
{
public:
    struct Step {
        std::function<QWidget *()> window;
        int key;
    };

    explicit KeyScript(QList<Step> steps) : steps(std::move(steps))
    {
        connect(&timer, &QTimer::timeout, this, &KeyScript::tick);
        timer.start(5);
    }
    bool finished() const { return steps.isEmpty(); }

private:
    void tick()
    {
        if (steps.isEmpty()) {
            timer.stop();
            return;
        }
        QWidget *w = steps.first().window();
        if (!w || QApplication::activeModalWidget() != w || !w->isVisible())
            return;
        const int key = steps.takeFirst().key;
        QWidget *target = w->focusWidget() ? w->focusWidget() : w;
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }

    QList<Step> steps;
    QTimer timer;
};
