#pragma once

class QWidget;

// Brings a shown top-level window to the top of the screen and gives it the keys, as the handset
// does when the system or the user asks an application to come to the front. Under a desktop window
// manager the request goes as a user's (a pager's) request, so that the window manager's
// focus-stealing prevention does not leave it under the window the user last typed in. Without a
// window manager the window is restacked on top and given the keys itself. A window not yet on
// the screen comes to the front as soon as it is shown.
namespace FrontWindow
{
void bring(QWidget *window);
} // namespace FrontWindow
