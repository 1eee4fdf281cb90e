// A window asked to the front (the system's "raise()", the side key's show) after a return to
// idle has hidden it comes over the idle screen with the keys, with a window manager and
// without one. Runs on a virtual X server of its own.
#include "application/frontwindow.h"
#include "application/zapplication.h"
#include "handsettest.h"
#include "keydriver.h"
#include "openbox.h"
#include "platform/channels.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlistbox.h"

#include <QProcess>
#include <QTest>

#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace
{

xcb_connection_t *xConnection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window shown on top: the last viewable child of the root window in the X server's
// stacking order (under a window manager, the top window it announces).
quint64 topWindow(bool managed)
{
    if (managed) {
        const QList<quint64> stacking = Openbox::stacking();
        return stacking.isEmpty() ? 0 : stacking.last();
    }
    xcb_connection_t *x = xConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    quint64 top = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            !attributes->override_redirect)
            top = children[i];
        free(attributes);
    }
    free(tree);
    return top;
}

ZKbMainWidget *listWindow()
{
    auto *window = new ZKbMainWidget(3, nullptr, "ZMainWidget");
    window->setMainWidgetTitle(QStringLiteral("Tasks"));
    auto *list = new ZListBox(QStringLiteral("%M"), window);
    for (const char *text : {"phone", "filer"}) {
        auto *row = new ZListBoxItem(list);
        row->appendSubItem(0, QString::fromLatin1(text));
        list->insertItem(row);
    }
    window->setContentWidget(list);
    return window;
}

enum class Ask { RaiseMessage, Show };

} // namespace

class TestFrontWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void comesOverTheIdleScreenWithTheKeys_data()
    {
        QTest::addColumn<bool>("managed");
        QTest::addColumn<int>("ask");
        QTest::newRow("no window manager, raise()") << false << int(Ask::RaiseMessage);
        QTest::newRow("no window manager, side key") << false << int(Ask::Show);
        QTest::newRow("openbox, raise()") << true << int(Ask::RaiseMessage);
        QTest::newRow("openbox, side key") << true << int(Ask::Show);
    }
    void comesOverTheIdleScreenWithTheKeys()
    {
        QFETCH(bool, managed);
        QFETCH(int, ask);
        QVERIFY(xConnection());
        std::optional<Openbox> windowManager;
        if (managed) {
            windowManager.emplace();
            QVERIFY2(windowManager->start(), "openbox does not start");
        }
        std::unique_ptr<ZKbMainWidget> window(listWindow());
        ZApplication::instance()->setMainWidget(window.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get(), patienceMs()));
        const quint64 ours = window->winId();
        QTRY_COMPARE(topWindow(managed), ours);

        // The idle screen comes up over it and takes the keys; the return to idle hides it.
        QProcess idleScreen;
        idleScreen.start(qEnvironmentVariable("HANDSET_APPS_DIR") + "/phone/phone", {});
        QVERIFY(idleScreen.waitForStarted());
        QTRY_VERIFY(topWindow(managed) != ours && topWindow(managed) != 0);
        // Only once it has the keys too: a slow idle screen that took them only after the raise
        // below would take them from the window brought over it.
        QTRY_VERIFY(!window->isActiveWindow());
        window->hide();
        QTRY_VERIFY(!window->isActiveWindow() && !window->windowHandle()->isExposed());

        if (ask == int(Ask::RaiseMessage)) {
            QVERIFY(Channel::sendRaise(QCoreApplication::applicationPid()));
        } else { // what the task manager does on the side key
            window->show();
            FrontWindow::bring(window.get());
        }
        QTRY_COMPARE(topWindow(managed), ours);
        auto *list = window->findChild<ZListBox *>();
        list->setCurrentItem(0);
        KeyDriver::press(QStringLiteral("Down"));
        QCOMPARE(list->currentItem(), 1);
        ZApplication::instance()->setMainWidget(nullptr);
        idleScreen.kill();
        idleScreen.waitForFinished();
    }
};

HANDSET_TEST_MAIN(ZApplication, TestFrontWindow)
#include "test_frontwindow.moc"
