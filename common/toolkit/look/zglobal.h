#pragma once

#include <QPoint>
#include <QRect>

// The handset screen's layout in global coordinates: the 320 by 240 screen sits at origin()
// (the top-left of a real handset's screen, a fixed place on a desktop), and every rectangle
// below is a part of it. Programs map them into a widget with mapFromGlobal.
class ZGlobal
{
public:
    // Where the handset screen lies on the display.
    static QPoint origin();
    // Moves the handset screen; the toolkit's windows placed afterwards follow it.
    static void setOrigin(const QPoint &topLeft);

    static QRect getScreenR();
    // The title bar across the top.
    static QRect getHeaderR();
    // Between title bar and soft-key bar; with fullScreen true, from the top of the screen.
    static QRect getContentR(bool fullScreen = false);
    // The soft-key bar across the bottom.
    static QRect getCstR();
    // The soft-key bar of the two-key layout; the same place as getCstR.
    static QRect getCst2a_1R();
    // The application info area: the header strip at the top of the content.
    static QRect getAIAR();
    // The content below the application info area.
    static QRect getSubContentR();
};
