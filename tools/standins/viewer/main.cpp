#include "viewerwindow.h"

#include "application/zapplication.h"

#include <QStringList>

// viewer [HANDSET-PATH]: shows the document at that path until the user leaves.
int main(int argc, char **argv)
{
    return runWithMainWidget(
        argc, argv, [](ZApplication &app) { return new ViewerWindow(app.arguments().value(1)); });
}
