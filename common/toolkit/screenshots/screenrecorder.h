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
//                       DIR/<program>-[<HANDSET_SHOT_LABEL>-]<NN>-<screen>.png, <screen> being
//                       the top window's title (or object name) in lower case.
class ScreenRecorder : public QObject
{
    Q_OBJECT
public:
    // Installs a recorder when HANDSET_SHOTS is set; returns it (owned by app) or null.
    static ScreenRecorder *installFromEnvironment(QApplication *app);

    ScreenRecorder(QApplication *app, const QString &dir, const QString &label);

    // The file-name form of a screen's name: its title, object name or class.
    static QString screenName(const QWidget *window);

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
    QHash<QString, QImage> lastSaved;
};
