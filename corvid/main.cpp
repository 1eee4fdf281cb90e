/*
 * Runs the main window until the event loop ends, then deletes it while the application object
 * still exists.
 */
#include "corvidgui.h"

#include "zapplication.h"

int main(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, ZApplication::GuiClient);
    auto *window = new CorvidGUI;
    app->setMainWidget(window);
    window->show();
    const int status = app->exec();
    delete window;
    delete app;
    return status;
}
