#pragma once

#include <QHash>
#include <QImage>
#include <QObject>

class QApplication;
class QWidget;
class ScreenWindows;

// Saves the handset screen as a person would see it, each time it changes, when the
// environment asks for it:
//   HANDSET_SHOTS=DIR   every distinct painted frame of the screen (every full-screen window
//                       and pop-up on it) is saved as
//                       DIR/<program>-[<HANDSET_SHOT_LABEL>-]<NN>.png, NN counting the frames
//                       saved: the name of the step, the same in every language.
class ScreenRecorder : public QObject
{
    Q_OBJECT
public:
    // Installs a recorder when HANDSET_SHOTS is set; returns it (owned by app) or null.
    static ScreenRecorder *installFromEnvironment(QApplication *app);

    ScreenRecorder(QApplication *app, const QString &dir, const QString &label);

Q_SIGNALS:
    void saved(const QString &path);

private:
    void scheduleSave();
    void saveScreen();
    QImage frame();

    ScreenWindows *screen;
    QString dir;
    QString prefix;
    bool savePending = false;
    bool grabbing = false;
    int sequence = 0;
    // The last frame saved of each kind of window (class and object name).
    QHash<QString, QImage> lastSaved;
};
