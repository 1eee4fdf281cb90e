#include "playerwindow.h"

#include "zapplication.h"

#include <QFileInfo>
#include <QStringList>

// flowplayer [TRACK]: plays the track named (a file's name is shown without its folder), or
// the player's own one.
int main(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, ZApplication::GuiClient);
    const QString track = QFileInfo(app->arguments().value(1)).fileName();
    auto *window = new PlayerWindow(track.isEmpty() ? QStringLiteral("Evening Tide") : track);
    app->setMainWidget(window);
    window->show();
    const int status = app->exec();
    delete window;
    delete app;
    return status;
}
