/*
 * Starts the application; the window is made once ZApplication exists.
 */
#include "gui.h"

#include "application/zapplication.h"

int main(int argc, char **argv)
{
    return runWithMainWidget(
        argc, argv, [](ZApplication &) { return new GUI; }, false);
}
