#include "idlescreen.h"

#include "zapplication.h"

int main(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, ZApplication::GuiClient);
    auto *screen = new IdleScreen;
    app->setMainWidget(screen);
    QObject::connect(app, SIGNAL(askReturnToIdle(int)), screen, SLOT(comeToFront()));
    screen->show();
    const int status = app->exec();
    delete screen;
    delete app;
    return status;
}
