#pragma once

#include <QObject>
#include <QStringList>

class QApplication;
class ScreenWindows;

// Plays key presses into a program as a user would press them, when the environment asks:
//   HANDSET_KEYS="..."  names of the key table (HandsetKey::all(): Left Right Up Down Return
//                       Green Red Clear SoftLeft SoftRight Side, digits) sent one by one after
//                       the first paint, each once the screen has settled (screensettled.h)
//                       and ~150 ms after the one before, to the focus widget of the top window;
//                       ~700 ms after the last the application quits;
//   HANDSET_EXIT_ON_FIRST_PAINT  the program ends once its first frame is on the screen, for
//                       the start-up benchmark.
class KeyPlayer : public QObject
{
    Q_OBJECT
public:
    enum End { KeepRunning, QuitAfterKeys, ExitOnFirstPaint };

    // Installs a player when either variable is set; returns it (owned by app) or null.
    static KeyPlayer *installFromEnvironment(QApplication *app);

    KeyPlayer(QApplication *app, const QStringList &keys, End end);

private:
    void start();
    void sendNextKey();

    ScreenWindows *screen;
    QStringList keys;
    End end;
    int waitedMs = 0; // for the screen to settle before the next key
};
