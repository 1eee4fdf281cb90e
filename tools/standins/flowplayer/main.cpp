#include "playerwindow.h"

#include "application/zapplication.h"

#include <QFileInfo>
#include <QStringList>

// flowplayer [TRACK]: plays the track named (a file's name is shown without its folder), or
// the player's own one.
int main(int argc, char **argv)
{
    return runWithMainWidget(argc, argv, [](ZApplication &app) {
        const QString track = QFileInfo(app.arguments().value(1)).fileName();
        return new PlayerWindow(track.isEmpty() ? QStringLiteral("Evening Tide") : track);
    });
}
