#pragma once

#include "qcopchannel.h"

#include <QApplication>

class QEventLoop;

// The handset's application object: the event loop with nested loops, the main widget, and
// the application channel "EZX/Application/" + process id on which the system raises and
// quits it.
class ZApplication : public QApplication
{
    Q_OBJECT
public:
    enum Type { Server = 0, GuiClient = 1 };

    ZApplication(int &argc, char **argv, Type type = GuiClient);
    ~ZApplication() override;

    static ZApplication *instance();

    // Runs a nested event loop until exit_loop(). Loops nest; each call returns in turn.
    void enter_loop();
    // Ends the innermost running enter_loop() once the event being handled is done.
    void exit_loop();
    int loopLevel() const;

    QWidget *mainWidget() const;
    void setMainWidget(QWidget *widget);

    // "EZX/Application/" + process id.
    QCString channelName() const;

    bool notify(QObject *receiver, QEvent *event) override;

Q_SIGNALS:
    // The system asked this application to come to the front.
    void signalRaise();
    // The system asked every application to go back to idle; the argument is the request code.
    void askReturnToIdle(int);

private Q_SLOTS:
    void appMessage(const QCString &msg, const QByteArray &data);

private:
    QList<QEventLoop *> loops;
    QWidget *main = nullptr;
    QCopChannel *appChannel = nullptr;
};
