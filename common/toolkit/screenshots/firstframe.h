#pragma once

#include <QGuiApplication>

#include <cstdlib>

// Ends the program once its first frame is on the screen, for the start-up benchmarks. On X the
// pointer query is a round trip: its answer comes after the server has handled every request
// sent before it, the frame's among them. Header only, so that the bench's bare Qt window uses
// the same ending without the toolkit.
[[noreturn]] inline void exitOnceFrameIsShown()
{
    QGuiApplication::queryKeyboardModifiers();
    std::_Exit(0);
}
