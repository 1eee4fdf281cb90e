#pragma once

#include "platform/qcopchannel.h"

#include <QApplication>

#include <functional>

class QEventLoop;

// The handset's application object: the event loop with the one stack of nested loops that
// every dialog and pop-up runs in, the main widget, the system's texts for the handset's text
// identifiers (ZSystemTranslator), and the application channel "EZX/Application/" + process id
// on which the system raises and quits it.
class ZApplication : public QApplication
{
    Q_OBJECT
public:
    enum Type { Server = 0, GuiClient = 1 };

    ZApplication(int &argc, char **argv, Type type = GuiClient);
    ~ZApplication() override;

    static ZApplication *instance();

    // Runs a nested event loop until it is ended. Loops nest; each call returns in turn,
    // innermost first. owner, if given, names the loop for exit_loop(owner), and its
    // destruction ends the loop too.
    void enter_loop(QObject *owner = nullptr);
    // Ends the innermost running loop once the event being handled is done.
    void exit_loop();
    // Ends the loop that owner entered once the event being handled is done; loops running
    // inside it end first. Nothing happens when owner runs no loop.
    void exit_loop(const QObject *owner);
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
    struct NestedLoop {
        QEventLoop *loop;
        const QObject *owner;
    };

    QList<NestedLoop> loops;
    QWidget *main = nullptr;
    QCopChannel *appChannel = nullptr;
};

// Says on standard error, one line each, which arguments of the program's command line (after
// the ones Qt takes) are not among known and are ignored.
void warnOfUnknownArguments(const QStringList &known);

// The entry of a program with one window: a GUI client application object, the window that
// makeWindow builds as its main widget, shown, and the event loop; the window is deleted before
// the application object. Returns the loop's exit status. A program that takes no arguments
// (takesArguments false) says which it ignores.
int runWithMainWidget(int argc, char **argv,
                      const std::function<QWidget *(ZApplication &app)> &makeWindow,
                      bool takesArguments = true);
