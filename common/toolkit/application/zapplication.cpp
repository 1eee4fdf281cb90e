/*
 * Routes key events and bus messages to the program's windows and keeps the stack of nested loops
 * that modal windows wait in. notify() swaps Qt's key codes for the handset's before a widget sees
 * them, and appMessage() acts on requests from the application channel. Each enter_loop() call has
 * its QEventLoop in its own stack frame and lists it in loops, where exit_loop() finds it.
 * runWithMainWidget() ties the pieces together for a program with one window.
 */
#include "application/zapplication.h"

#include "application/frontwindow.h"
#include "application/zsystemtranslator.h"
#include "look/handsetfonts.h"
#include "look/zlook.h"
#include "platform/channels.h"
#include "platform/handsetkeys.h"
#include "platform/qcopbus.h"
#include "platform/visiblename.h"
#include "screenshots/keyplayer.h"
#include "screenshots/screenrecorder.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace
{

// The same key event with the handset's key code in place of Qt's.
class HandsetKeyEvent : public QKeyEvent
{
public:
    HandsetKeyEvent(const QKeyEvent &event, int handsetKey) : QKeyEvent(event)
    {
        // Only the code changes; text, modifiers and the repeat flag stay those of the original
        // event.
        m_key = handsetKey;
    }
};

bool isKeyEvent(const QEvent *event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
           event->type() == QEvent::ShortcutOverride;
}

// The side key is no key event on the handset: it is broadcast on the hard-key channel.
void broadcastSideKey(const QKeyEvent *event)
{
    // A ShortcutOverride, which Qt sends ahead of a press, would otherwise go out below as a
    // release.
    if (event->isAutoRepeat() || event->type() == QEvent::ShortcutOverride)
        return;
    const bool pressed = event->type() == QEvent::KeyPress;
    Channel::sendKey({HandsetKey::Side, pressed ? Message::KeyPressed : Message::KeyReleased});
}

} // namespace

ZApplication::ZApplication(int &argc, char **argv, Type type) : QApplication(argc, argv)
{
    HandsetFonts::use();
    installTranslator(new ZSystemTranslator(this));
    // Programs test channels (single instance, process scans) right after this: fill the
    // mirror of the bus names now.
    QCopBus::start();
    // A Server opens no application channel, so appMessage() is not connected for it.
    if (type == GuiClient) {
        appChannel = new QCopChannel(channelName(), this);
        connect(appChannel, SIGNAL(received(QCString, QByteArray)), this,
                SLOT(appMessage(QCString, QByteArray)));
    }
    // Toolkit services that need the application object are installed below.
    ZLook::applyTo(this);
    ScreenRecorder::installFromEnvironment(this);
    KeyPlayer::installFromEnvironment(this);
}

ZApplication::~ZApplication() = default;

ZApplication *ZApplication::instance()
{
    // Also null when the application object is of another class.
    return qobject_cast<ZApplication *>(QCoreApplication::instance());
}

void ZApplication::enter_loop(QObject *owner)
{
    QEventLoop loop;
    loops.append({&loop, owner});
    if (owner) {
        connect(owner, &QObject::destroyed, &loop, [this, &loop] {
            // The owner is cleared so that a later object at the same address is not taken for it.
            for (NestedLoop &entry : loops) {
                if (entry.loop == &loop)
                    entry.owner = nullptr;
            }
            loop.exit();
        });
    }
    loop.exec();
    // Until here the loop stays listed even when told to exit, so a second exit_loop() within the
    // same event hits the same loop, not the next one out.
    loops.removeIf([&loop](const NestedLoop &entry) { return entry.loop == &loop; });
}

void ZApplication::exit_loop()
{
    if (!loops.isEmpty())
        loops.last().loop->exit();
}

void ZApplication::exit_loop(const QObject *owner)
{
    for (auto entry = loops.crbegin(); entry != loops.crend(); ++entry) {
        // Null is refused because loops entered without an owner carry null too. The search starts
        // at the innermost loop, so for an owner with two loops the later one ends.
        if (owner && entry->owner == owner) {
            entry->loop->exit();
            return;
        }
    }
}

int ZApplication::loopLevel() const
{
    return int(loops.size());
}

QWidget *ZApplication::mainWidget() const
{
    return main;
}

void ZApplication::setMainWidget(QWidget *widget)
{
    // Without this, deleting a replaced main widget later would clear the pointer to its
    // successor.
    if (main)
        disconnect(main, &QObject::destroyed, this, nullptr);
    main = widget;
    if (main)
        connect(main, &QObject::destroyed, this, [this] { main = nullptr; });
}

QCString ZApplication::channelName() const
{
    return Channel::application(getpid());
}

bool ZApplication::notify(QObject *receiver, QEvent *event)
{
    if (!isKeyEvent(event))
        return QApplication::notify(receiver, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = HandsetKey::fromQtKey(key->key());
    if (code == HandsetKey::Side) {
        broadcastSideKey(key);
        return true;
    }
    if (code == key->key())
        return QApplication::notify(receiver, event);
    HandsetKeyEvent translated(*key, code);
    const bool handled = QApplication::notify(receiver, &translated);
    // The receiver accepted or ignored the copy, while Qt looks at the original event afterwards.
    event->setAccepted(translated.isAccepted());
    return handled;
}

void ZApplication::appMessage(const QCString &msg, const QByteArray &data)
{
    const bool withoutData = Message::readNothing(data);
    if (msg == Message::raise && withoutData) {
        // Emitted before main is looked at, so a slot connected directly can still set or replace
        // the main widget.
        emit signalRaise();
        if (main) {
            main->show();
            FrontWindow::bring(main);
        }
    } else if (msg == Message::quickQuit && withoutData) {
        quit();
    } else if (msg == Message::returnToIdle) {
        if (const std::optional<qint32> code = Message::readInt(data))
            emit askReturnToIdle(*code);
    }
}

void warnOfUnknownArguments(const QStringList &known)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString takes = known.isEmpty()
                              ? QStringLiteral("it takes none")
                              : QStringLiteral("it takes only ") + known.join(QLatin1String(", "));
    // The first entry is the program's own name.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &argument : arguments) {
        if (!known.contains(argument))
            std::fprintf(stderr, "%s: ignored the argument '%s' (%s)\n", qPrintable(program),
                         qPrintable(visibleName(argument)), qPrintable(takes));
    }
}

int runWithMainWidget(int argc, char **argv,
                      const std::function<QWidget *(ZApplication &app)> &makeWindow,
                      bool takesArguments)
{
    // The application keeps a reference to argc, which as a parameter here outlives it.
    auto *app = new ZApplication(argc, argv, ZApplication::GuiClient);
    if (!takesArguments)
        warnOfUnknownArguments({});
    QWidget *window = makeWindow(*app);
    app->setMainWidget(window);
    window->show();
    const int status = app->exec();
    // The window must still exist at this point, so it must not delete itself on closing. Its
    // destruction also clears the main widget pointer.
    delete window;
    delete app;
    return status;
}
