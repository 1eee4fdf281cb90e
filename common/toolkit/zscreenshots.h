#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QApplication;
class QWidget;

// Screens a person can look at, and key presses played into a program, both asked for by the
// environment:
//   HANDSET_SHOTS=DIR   every distinct painted frame of the handset screen is saved as
//                       DIR/<program>-[<HANDSET_SHOT_LABEL>-]<NN>-<screen>.png, <screen> being
//                       the top window's title (or object name) in lower case;
//   HANDSET_KEYS="..."  handset key names (Left Right Up Down Return Green Red Clear SoftLeft
//                       SoftRight Side, digits) sent one by one after the first paint, ~150 ms
//                       apart, to the focus widget of the top window; ~700 ms after the last
//                       the application quits;
//   HANDSET_EXIT_ON_FIRST_PAINT  the program ends right after its first frame is painted, for
//                       the start-up benchmark.
class ZScreenshots : public QObject
{
    Q_OBJECT
public:
    // Installs a recorder when either variable is set; returns it (owned by app) or null.
    static ZScreenshots *installFromEnvironment(QApplication *app);

    ZScreenshots(QApplication *app, const QString &dir, const QString &label,
                 const QStringList &keys, bool quitAfterKeys);

    // The file-name form of a screen name.
    static QString screenName(const QWidget *window);

Q_SIGNALS:
    void saved(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> windowsOnScreen() const;
    QWidget *topWindow() const;
    void scheduleSave();
    void saveScreen();
    void sendNextKey();

    QString dir;
    QString prefix;
    QStringList keys;
    bool quitAfterKeys;
    bool exitOnFirstPaint = false;
    bool savePending = false;
    bool grabbing = false;
    bool started = false;
    int sequence = 0;
    QList<QPointer<QWidget>> shownOrder;
    QHash<QString, QImage> lastSaved;
};
