#include "viewerwindow.h"

#include "zapplication.h"

#include <QStringList>

// viewer [HANDSET-PATH]: shows the document at that path until the user leaves.
int main(int argc, char **argv)
{
    auto *app = new ZApplication(argc, argv, ZApplication::GuiClient);
    const QStringList args = app->arguments();
    auto *window = new ViewerWindow(args.value(1));
    app->setMainWidget(window);
    window->show();
    const int status = app->exec();
    delete window;
    delete app;
    return status;
}
