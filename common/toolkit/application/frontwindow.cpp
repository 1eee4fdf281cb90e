#include "application/frontwindow.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef HANDSET_TOOLKIT_XCB
#include <xcb/xcb.h>
#endif

namespace
{

#ifdef HANDSET_TOOLKIT_XCB
xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// _NET_ACTIVE_WINDOW with source indication 2: the request comes from the user, through the
// system, so the window manager raises and focuses the window whatever had the keys last.
void askWindowManager(xcb_connection_t *connection, xcb_window_t window)
{
    static const xcb_atom_t activeWindow = atomNamed(connection, "_NET_ACTIVE_WINDOW");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen || activeWindow == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = activeWindow;
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}
// A window manager redirects what the root window's children ask for; only one can.
bool windowManagerRuns(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    xcb_get_window_attributes_reply_t *root = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, screen->root), nullptr);
    const bool runs = root && (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
    free(root);
    return runs;
}

// The X connection, when the program draws on an X server; other platforms may answer for X
// too (the offscreen one), without a connection.
xcb_connection_t *xConnection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return QGuiApplication::platformName() == QLatin1String("xcb") && x11 ? x11->connection()
                                                                          : nullptr;
}
#endif

void askWindowManager(QWidget *window)
{
#ifdef HANDSET_TOOLKIT_XCB
    if (xcb_connection_t *connection = xConnection())
        askWindowManager(connection, xcb_window_t(window->winId()));
#else
    Q_UNUSED(window)
#endif
}

// False on an X server that no window manager runs on: nothing answers the request there.
bool requestIsAnswered()
{
#ifdef HANDSET_TOOLKIT_XCB
    if (xcb_connection_t *connection = xConnection())
        return windowManagerRuns(connection);
#endif
    return true;
}

// Asks once the window is on the screen: the window manager takes no request for a window it
// has not yet put there.
class OnExposure : public QObject
{
public:
    OnExposure(QWidget *widget) : QObject(widget->windowHandle()), widget(widget)
    {
        widget->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && widget && widget->windowHandle()->isExposed()) {
            askWindowManager(widget);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> widget;
};

} // namespace

void FrontWindow::bring(QWidget *window)
{
    window->activateWindow();
    if (!window->windowHandle())
        return;
    // Hiding the active window drops it as the active one, while the X focus leaving it is
    // taken only a moment later: shown again in between, the window gets the focus back
    // unnoticed and would hold the keyboard without being the active window. It is made the
    // active one again here; should the window manager give the focus elsewhere, the focus
    // leaving it still arrives and ends that.
    if (QGuiApplication::focusWindow() == window->windowHandle() &&
        QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    // A window being shown comes up on top under a window manager; one on the screen may lie
    // under others, wholly covered (and so not exposed on X) too. Where no window manager
    // answers, the window is restacked here, shown yet or not: a window shown again keeps its
    // old place under the windows raised while it was hidden. Qt gives it the keys itself then,
    // once it is on the screen.
    const bool exposed = window->windowHandle()->isExposed();
    const bool covered = window->testAttribute(Qt::WA_Mapped) &&
                         QGuiApplication::platformName() == QLatin1String("xcb");
    if (exposed || covered || !requestIsAnswered())
        window->raise();
    if (exposed || covered)
        askWindowManager(window);
    else if (!window->windowHandle()->findChild<OnExposure *>(QString(),
                                                              Qt::FindDirectChildrenOnly))
        new OnExposure(window);
}
