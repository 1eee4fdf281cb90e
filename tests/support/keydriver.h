#pragma once

#include "zpopup.h"

#include <QApplication>
#include <QList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Presses keys into the handset screen the way a user does: as Qt keys of the PC keyboard
// (F4 and F5 the soft keys) to the widget with the focus, through the application object.
namespace KeyDriver
{

// A pseudo key: the program hides the topmost pop-up.
constexpr int Hide = -1;

// True once a window takes the keys and, when a pop-up is open, it is the topmost one.
inline bool screenSettled()
{
    const QWidget *modal = QApplication::activeModalWidget();
    return QApplication::activeWindow() && (!modal || QApplication::activeWindow() == modal);
}

// Presses one key, once the screen has settled.
inline void press(int qtKey)
{
    if (qtKey == Hide) {
        if (QWidget *popup = QApplication::activeModalWidget())
            popup->hide();
        return;
    }
    QVERIFY2(QTest::qWaitFor(screenSettled), "the screen did not settle");
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY2(target, "no window takes the keys");
    if (qtKey < 0x100)
        QTest::keyClick(target, char(qtKey));
    else
        QTest::keyClick(target, Qt::Key(qtKey));
}

// Presses keys one per turn of whatever event loop runs, each once the screen has settled, so
// that a key which opens a pop-up does not hold back the keys meant for that pop-up. finished
// turns true after the last.
inline void play(const QList<int> &keys, const std::shared_ptr<bool> &finished)
{
    QTimer::singleShot(0, qApp, [keys, finished] {
        if (keys.isEmpty() || !QTest::qWaitFor(screenSettled)) {
            *finished = true;
            return;
        }
        // The next key is due before this one is pressed: it then comes inside a pop-up
        // that this key opens.
        play(keys.mid(1), finished);
        press(keys.first());
    });
}

// What exec() gave, and whether the pop-up closed before the safety net hid it.
struct ExecRun {
    int result = -1;
    bool closedInTime = true;
};

// Runs popup->exec() and, once the pop-up takes the keys, does actions in it. If the pop-up is
// still open a few seconds later it is hidden, so that the test goes on and fails.
inline ExecRun execWhile(ZPopup *popup, const std::function<void()> &actions)
{
    ExecRun run;
    QTimer::singleShot(0, popup, [actions] {
        if (QTest::qWaitFor(screenSettled))
            actions();
    });
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, popup, [&run, popup] {
        run.closedInTime = false;
        popup->hide();
    });
    safetyNet.start(5000);
    run.result = popup->exec();
    return run;
}

inline ExecRun execWithKeys(ZPopup *popup, const QList<int> &keys)
{
    const auto finished = std::make_shared<bool>(false);
    return execWhile(popup, [keys, finished] { play(keys, finished); });
}

// Plays keys into the screen that shows and waits until they are all pressed.
inline bool pressAll(const QList<int> &keys)
{
    const auto finished = std::make_shared<bool>(false);
    play(keys, finished);
    return QTest::qWaitFor([finished] { return *finished; });
}

} // namespace KeyDriver
