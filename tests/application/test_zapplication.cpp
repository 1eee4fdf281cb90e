/*
 * Exercises the one application object of a running program from outside and inside: its channel,
 * its nested event loops, its requests and its key handling. Requests reach it over its channel,
 * either from the separate qcop tool or from this process, and their effects are read from signal
 * spies, event filters and the status that exec() returns. The cases share that application, so a
 * main widget, filter or connection given to it is taken away again by the end of the case. Window
 * titles are checked by comparing grabbed pixels rather than stored text alone.
 */
#include "application/zapplication.h"
#include "dialogs/mybasedlg.h"
#include "handsettest.h"
#include "look/zlook.h"
#include "platform/channels.h"
#include "platform/handsetkeys.h"
#include "qcoptool.h"

#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QKeyEvent>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace
{

// Records the key codes of the key events an event filter of a program would see.
class KeyRecorder : public QObject
{
public:
    // Codes are kept in order of arrival and repeats are kept too, so a key delivered twice shows
    // as two entries.
    QList<int> pressed, released;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            pressed << static_cast<QKeyEvent *>(event)->key();
        else if (event->type() == QEvent::KeyRelease)
            released << static_cast<QKeyEvent *>(event)->key();
        // Returning false passes the event on to the other filters and the receiver, so recording
        // does not change what is being tested.
        return false;
    }
};

// The title bar across the top of a full-screen window, as the user sees it.
QImage titleBar(ZKbMainWidget &window)
{
    window.show();
    // A window that is not exposed in time gives a null image. The caller checks for that, because
    // two null images compare equal and would look like a match.
    if (!QTest::qWaitForWindowExposed(&window, patienceMs()))
        return QImage();
    // Images of different formats do not compare equal, so each grab is brought to one format
    // first. In RGB32 the alpha byte plays no part in the comparison.
    return window.grab(QRect(0, 0, ZLook::ScreenWidth, ZLook::TitleHeight))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The caller owns the window. A MyBaseDlg can be deleted through the base pointer because
// QObject's destructor is virtual.
std::unique_ptr<ZKbMainWidget> makeWindow(bool dialog)
{
    if (dialog)
        return std::make_unique<MyBaseDlg>();
    return std::make_unique<ZKbMainWidget>(3, nullptr, "file manage");
}

// Reads two big-endian 32-bit numbers: the bytes 00 00 10 3f 00 00 00 01 give {4159, 1}. A number
// whose bytes are missing reads as 0, and bytes after the eighth go unnoticed.
QPair<qint32, qint32> twoInts(const QByteArray &data)
{
    QDataStream in(data);
    qint32 a = 0, b = 0;
    in >> a >> b;
    return {a, b};
}

// Whether the application was asked to quit while the object lived.
class QuitRequests : public QObject
{
public:
    // A filter on the application object also sees the events sent to the application itself,
    // which is where Quit goes. QCoreApplication::exit() sends no Quit event, so a test can end
    // exec() with it and leave the count at 0.
    QuitRequests() { qApp->installEventFilter(this); }
    ~QuitRequests() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Quit)
            ++count;
        return false;
    }
};

} // namespace

class TestZApplication : public QObject
{
    Q_OBJECT
private:
    // Fetched when the test object is built, so the application has to exist by then; the first
    // case checks that it is not null.
    ZApplication *app = ZApplication::instance();

    void sendToApp(const QStringList &messageAndArgs)
    {
        const QcopResult r =
            runQcop(QStringList{"send", QString::fromUtf8(app->channelName())} + messageAndArgs);
        // A failed QCOMPARE returns from this helper only. The calling case runs on, though it is
        // already marked as failed.
        QCOMPARE(r.exitCode, 0);
    }

private Q_SLOTS:
    void listensOnItsChannelFromTheStart()
    {
        QVERIFY(app);
        // Process 1234 would listen on "EZX/Application/1234", so two running programs do not
        // share a channel.
        QCOMPARE(app->channelName(),
                 "EZX/Application/" + QByteArray::number(QCoreApplication::applicationPid()));
        QVERIFY(QCopChannel::isRegistered(app->channelName()));
        // The tool asks from another process, which shows that the registration is visible outside
        // this one.
        const QcopResult r = runQcop({"registered", QString::fromUtf8(app->channelName())});
        QCOMPARE(r.out, QByteArray("yes\n"));
    }

    void exitLoopEndsOnlyTheInnermost_data()
    {
        QTest::addColumn<int>("exitCalls");
        QTest::newRow("once") << 1;
        QTest::newRow("twice in one event") << 2;
    }
    void exitLoopEndsOnlyTheInnermost()
    {
        QFETCH(int, exitCalls);
        QStringList trace;
        // This timer fires in the outer loop at level 1 and enters a second loop from there, at
        // level 2. The timer set inside it fires in that inner loop, so the exit calls are made
        // with both loops running.
        QTimer::singleShot(0, app, [&] {
            QTimer::singleShot(0, app, [&] {
                for (int i = 0; i < exitCalls; ++i)
                    app->exit_loop();
                // exit_loop() asks the loop to end but returns to its caller, so this entry comes
                // before "inner returned". A second call in the same event still means the inner
                // loop and must not reach the outer one.
                trace << "event done";
            });
            app->enter_loop();
            trace << QString("inner returned at level %1").arg(app->loopLevel());
            // The outer loop still runs: this timer fires in it and ends it.
            QTimer::singleShot(0, app, [&] {
                trace << "outer still running";
                app->exit_loop();
            });
        });
        app->enter_loop();
        trace << QString("outer returned at level %1").arg(app->loopLevel());
        QCOMPARE(trace, QStringList({"event done", "inner returned at level 1",
                                     "outer still running", "outer returned at level 0"}));
    }

    // Loops entered by owners A (outer) and B (inner); the steps are done in one event of the
    // inner loop. Once B's loop has returned, A's loop ends itself unless it was ended already.
    void exitLoopOfAnOwner_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("trace");
        const QStringList inOrder{"B returned", "A still running", "A returned"};
        // "A still running" is absent because A's loop was already told to end, so it returns
        // before the timer set after B's return can fire in it.
        const QStringList outerEnded{"B returned", "A returned"};
        QTest::newRow("its own loop, innermost") << QStringList{"exit B"} << inOrder;
        QTest::newRow("the outer loop, while the inner runs")
            << QStringList{"exit A", "exit B"} << outerEnded;
        // C never enters a loop, so "exit C" must change nothing. "exit B" follows to let the test
        // come to an end.
        QTest::newRow("an owner without a loop") << QStringList{"exit C", "exit B"} << inOrder;
        QTest::newRow("the owner destroyed") << QStringList{"delete B"} << inOrder;
        QTest::newRow("the outer owner destroyed")
            << QStringList{"delete A", "exit B"} << outerEnded;
    }
    void exitLoopOfAnOwner()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, trace);
        QMap<QString, QObject *> owners{{"A", new QObject}, {"B", new QObject}, {"C", new QObject}};
        QObject *a = owners["A"], *b = owners["B"];
        QObject context; // ends the timers below with the test
        QStringList seen;
        QTimer::singleShot(0, &context, [&] {
            // Set before B's loop is entered, so it fires inside that loop, while A's loop waits
            // underneath.
            QTimer::singleShot(0, &context, [&] {
                for (const QString &step : steps) {
                    // A step is a verb and an owner: section(' ', 1) of "exit B" is "B". take()
                    // removes a deleted owner from the map, so qDeleteAll() below does not delete
                    // it a second time.
                    const QString owner = step.section(' ', 1);
                    if (step.startsWith("exit"))
                        app->exit_loop(owners[owner]);
                    else
                        delete owners.take(owner);
                }
            });
            app->enter_loop(b);
            seen << "B returned";
            QTimer::singleShot(0, &context, [&] {
                seen << "A still running";
                app->exit_loop();
            });
        });
        app->enter_loop(a);
        seen << "A returned";
        qDeleteAll(owners);
        QCOMPARE(seen, trace);
        QCOMPARE(app->loopLevel(), 0);
    }

    void mainWidget()
    {
        auto *widget = new QWidget;
        app->setMainWidget(widget);
        QCOMPARE(app->mainWidget(), widget);
        // The widget is destroyed by its creator, not by the application, whose pointer must then
        // read null instead of dangling.
        delete widget;
        QCOMPARE(app->mainWidget(), nullptr);
    }

    void raiseShowsTheMainWidget()
    {
        // The test does not show this widget itself, so its being visible at the end comes from
        // the raise request.
        QWidget widget;
        app->setMainWidget(&widget);
        QSignalSpy raised(app, SIGNAL(signalRaise()));
        sendToApp({"raise()"});
        QVERIFY(raised.wait());
        QVERIFY(widget.isVisible());
        app->setMainWidget(nullptr);
    }

    void returnToIdleAsks()
    {
        QSignalSpy asked(app, SIGNAL(askReturnToIdle(int)));
        sendToApp({"returnToIdle(int)"}); // no code: not a request
        sendToApp({"returnToIdle(int)", "int:-5001"});
        QVERIFY(asked.wait());
        // The message without a code was sent first, so a single signal after the second one means
        // that the first gave none.
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked[0][0].toInt(), -5001);
    }

    void quickQuitQuits()
    {
        // The timer fires once exec() is running, as the request has to be handled by that loop.
        // If it does not end the loop, the guard does so after 20 seconds with status 1 and the
        // comparison with 0 fails.
        QTimer::singleShot(0, app, [this] { sendToApp({"quickQuit()"}); });
        QTimer guard;
        guard.callOnTimeout(app, [] { QCoreApplication::exit(1); });
        guard.start(20000);
        QCOMPARE(app->exec(), 0);
    }

    // Ten thousand requests sent at once on the application channel reach the application
    // every one and in the order sent.
    void burstOfRequestsArrivesInOrder()
    {
        const int burst = 10000;
        QSignalSpy asked(app, SIGNAL(askReturnToIdle(int)));
        // The index serves as the code, so the list must read 0, 1, 2 up to 9999. A lost, doubled
        // or swapped request shows in the comparison of the lists.
        for (qint32 i = 0; i < burst; ++i)
            QVERIFY(Channel::sendApplicationReturnToIdle(app->channelName(), i));
        QTRY_COMPARE(asked.count(), burst);
        QList<int> codes, sent;
        for (int i = 0; i < burst; ++i) {
            codes << asked[i][0].toInt();
            sent << i;
        }
        QCOMPARE(codes, sent);
    }

    // Blocks that are not what their message carries change nothing, and the application
    // goes on serving: a well-formed request after them still works.
    void malformedBlocksAreIgnored_data()
    {
        QTest::addColumn<QCString>("message");
        QTest::addColumn<QByteArray>("data");
        // The rows vary one good block: cut to two bytes, a zero byte longer, followed by 1 << 20
        // = 1048576 more bytes, or attached to messages that take no data. The text row carries
        // the same digits in another encoding.
        const QByteArray code = Message::writeInt(-5001);
        const QByteArray text = Message::writeText(QStringLiteral("-5001"));
        QTest::newRow("return to idle with half a number")
            << QCString("returnToIdle(int)") << code.left(2);
        QTest::newRow("return to idle with a byte too many")
            << QCString("returnToIdle(int)") << code + '\0';
        QTest::newRow("return to idle as a text") << QCString("returnToIdle(int)") << text;
        QTest::newRow("return to idle in a megabyte")
            << QCString("returnToIdle(int)") << code + QByteArray(1 << 20, '\xff');
        QTest::newRow("raise with data") << QCString("raise()") << code;
        QTest::newRow("quick quit with data") << QCString("quickQuit()") << code;
    }
    void malformedBlocksAreIgnored()
    {
        QFETCH(QCString, message);
        QFETCH(QByteArray, data);
        QWidget widget;
        app->setMainWidget(&widget);
        QSignalSpy raised(app, SIGNAL(signalRaise()));
        QSignalSpy asked(app, SIGNAL(askReturnToIdle(int)));
        QuitRequests quits;
        const QByteArray wellFormed = Message::writeInt(-42);
        // The status tells how the loop ended: 7 by a return-to-idle signal, 1 by the guard, 0 by
        // an ordinary quit. A malformed block taken as a request would also give 7, which is why
        // the count and the code are checked afterwards.
        connect(app, &ZApplication::askReturnToIdle, app, [] { QCoreApplication::exit(7); });
        QTimer::singleShot(0, app, [&] {
            for (int i = 0; i < 3; ++i)
                QCopChannel::send(app->channelName(), message, data);
            // Sent last on the same channel, so by the time it is answered the malformed blocks
            // before it have been dealt with.
            QCopChannel::send(app->channelName(), "returnToIdle(int)", wellFormed);
        });
        QTimer guard;
        guard.callOnTimeout(app, [] { QCoreApplication::exit(1); });
        guard.start(20000);
        const int status = app->exec();
        // The application outlives this case, so a connection left behind would end the event loop
        // of a later one. The spies have other receivers and stay connected.
        disconnect(app, &ZApplication::askReturnToIdle, app, nullptr);
        app->setMainWidget(nullptr);
        QCOMPARE(status, 7);
        QCOMPARE(quits.count, 0);
        QCOMPARE(raised.count(), 0);
        QVERIFY(!widget.isVisible());
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked[0][0].toInt(), -42);
    }

    void keysArriveAsHandsetCodes_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("handsetKey");
        QTest::addColumn<bool>("throughWindow");
        QTest::newRow("Left") << int(Qt::Key_Left) << int(HandsetKey::Left) << false;
        QTest::newRow("Down") << int(Qt::Key_Down) << int(HandsetKey::Down) << false;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(HandsetKey::Return) << false;
        // Two Qt keys share one handset code here: Return and the keypad's Enter cannot be told
        // apart afterwards.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(HandsetKey::Return) << false;
        QTest::newRow("F1 green") << int(Qt::Key_F1) << int(HandsetKey::Green) << false;
        QTest::newRow("F3 clear") << int(Qt::Key_F3) << int(HandsetKey::Clear) << false;
        QTest::newRow("F4 left soft key") << int(Qt::Key_F4) << int(HandsetKey::SoftLeft) << false;
        QTest::newRow("F5 right soft key")
            << int(Qt::Key_F5) << int(HandsetKey::SoftRight) << false;
        // 0x35 is both Qt::Key_5 and the ASCII code of '5', so a digit passes through unchanged.
        QTest::newRow("digit") << int(Qt::Key_5) << 0x35 << false;
        // As a keyboard delivers it: to the window, which hands it to the focus widget.
        QTest::newRow("Left through the window")
            << int(Qt::Key_Left) << int(HandsetKey::Left) << true;
    }
    void keysArriveAsHandsetCodes()
    {
        QFETCH(int, qtKey);
        QFETCH(int, handsetKey);
        QFETCH(bool, throughWindow);
        QWidget widget;
        widget.setFocusPolicy(Qt::StrongFocus);
        KeyRecorder widgetFilter, appFilter;
        widget.installEventFilter(&widgetFilter);
        if (throughWindow) {
            widget.show();
            QVERIFY(QTest::qWaitForWindowExposed(&widget, patienceMs()));
            widget.setFocus();
        }
        app->installEventFilter(&appFilter); // a program's filter, installed last, runs first
        if (throughWindow)
            QTest::keyClick(widget.windowHandle(), Qt::Key(qtKey));
        else
            QTest::keyClick(&widget, Qt::Key(qtKey));
        app->removeEventFilter(&appFilter);
        // Lists are compared here, so the widget must get the translated key exactly once, not the
        // Qt key first or a second copy.
        QCOMPARE(widgetFilter.pressed, QList<int>{handsetKey});
        QCOMPARE(widgetFilter.released, QList<int>{handsetKey});
        // An application filter sees the same press at the window and again at the widget, so
        // repeats are allowed. Comparing sets still demands that no untranslated code is among
        // them.
        QCOMPARE(QSet<int>(appFilter.pressed.cbegin(), appFilter.pressed.cend()),
                 QSet<int>{handsetKey});
    }

    void appTitleShowsInTheTitleBar_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("title");
        QTest::newRow("main window") << false << "_File__manager_";
        QTest::newRow("dialog") << true << "Fing  ";
        QTest::newRow("another main window") << false << "Corvid::alpha";
    }
    void appTitleShowsInTheTitleBar()
    {
        QFETCH(bool, dialog);
        QFETCH(QString, title);
        const auto window = makeWindow(dialog);
        window->setAppTitle(title);
        const auto titled = makeWindow(dialog);
        titled->setMainWidgetTitle(title);
        // The window without a title is the control: if neither setter drew anything, the first
        // two pictures would match and only the comparison with this one would fail.
        const auto untitled = makeWindow(dialog);
        const QImage shown = titleBar(*window);
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, titleBar(*titled));
        QVERIFY(shown != titleBar(*untitled));
        QCOMPARE(window->windowTitle(), title);
    }

    void sideKeyIsBroadcastNotDelivered_data()
    {
        QTest::addColumn<bool>("throughWindow");
        QTest::newRow("to the widget") << false;
        QTest::newRow("to the window") << true;
    }
    void sideKeyIsBroadcastNotDelivered()
    {
        QFETCH(bool, throughWindow);
        QWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget, patienceMs()));
        KeyRecorder filter;
        widget.installEventFilter(&filter);
        // A listener in this process stands in for whoever follows the side key, and the spy keeps
        // the messages in order.
        QCopChannel hardKeys("/hardkey/bc");
        QSignalSpy spy(&hardKeys, SIGNAL(received(QCString, QByteArray)));

        if (throughWindow) {
            QTest::keyPress(widget.windowHandle(), Qt::Key_F12);
            QTest::keyRelease(widget.windowHandle(), Qt::Key_F12);
        } else {
            QTest::keyPress(&widget, Qt::Key_F12);
            QTest::keyRelease(&widget, Qt::Key_F12);
        }
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy[0][0].toByteArray(), QByteArray("keyMsg(int,int)"));
        // The first number is the key code, 0x103F = 4159, and the second is 1 for the press and 0
        // for the release.
        QCOMPARE(twoInts(spy[0][1].toByteArray()), qMakePair(qint32(0x103F), qint32(1)));
        QCOMPARE(twoInts(spy[1][1].toByteArray()), qMakePair(qint32(0x103F), qint32(0)));
        // The key must be taken before the widget's own filters run, whichever way it came in, or
        // a program would react to it as well.
        QVERIFY(filter.pressed.isEmpty());
        QVERIFY(filter.released.isEmpty());
    }
};

HANDSET_TEST_MAIN(ZApplication, TestZApplication)

#include "test_zapplication.moc"
