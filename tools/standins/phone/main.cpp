/*
 * Runs the idle screen as main widget; askReturnToIdle brings it forward, its number being
 * dropped.
 */
#include "idlescreen.h"

#include "application/zapplication.h"

int main(int argc, char **argv)
{
    return runWithMainWidget(argc, argv, [](ZApplication &app) {
        auto *screen = new IdleScreen;
        QObject::connect(&app, SIGNAL(askReturnToIdle(int)), screen, SLOT(comeToFront()));
        return screen;
    });
}
