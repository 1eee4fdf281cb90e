/*
 * Runs the game screen as the main widget, and deletes it before the application object, which
 * must outlive its widgets.
 */
#include "gamescreen.h"

#include "zapplication.h"

int main(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, ZApplication::GuiClient);
    auto *screen = new GameScreen;
    app->setMainWidget(screen);
    screen->show();
    const int status = app->exec();
    delete screen;
    delete app;
    return status;
}
