/*
 * Works out where the 320 by 240 handset screen lies on the display and cuts it into bars and
 * content areas. The rectangles all start from origin(), which settles the place once, on first
 * use unless setOrigin() came earlier, and keeps it in two statics. A rectangle is computed per
 * call, so one taken before setOrigin() no longer matches afterwards.
 */
#include "look/zglobal.h"

#include "look/zlook.h"

#include <QGuiApplication>
#include <QScreen>

static bool originSet = false;
static QPoint originPoint;

QPoint ZGlobal::origin()
{
    if (!originSet) {
        originSet = true;
        // A screen of the handset's size is the handset; on a larger one the handset screen
        // is centred in its available area.
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect avail = screen->availableGeometry();
            // On a 1920 by 1080 area at (0, 0), center() is (959, 539); less (159, 119) that gives
            // (800, 420), with 800 pixels free on either side.
            if (avail.width() > ZLook::ScreenWidth || avail.height() > ZLook::ScreenHeight)
                originPoint = avail.center() -
                              QPoint(ZLook::ScreenWidth / 2 - 1, ZLook::ScreenHeight / 2 - 1);
            else
                originPoint = avail.topLeft();
        }
    }
    return originPoint;
}

void ZGlobal::setOrigin(const QPoint &topLeft)
{
    // Keeps a later origin() from replacing this point with the computed one.
    originSet = true;
    originPoint = topLeft;
}

QRect ZGlobal::getScreenR()
{
    return QRect(origin(), QSize(ZLook::ScreenWidth, ZLook::ScreenHeight));
}

QRect ZGlobal::getHeaderR()
{
    return QRect(origin(), QSize(ZLook::ScreenWidth, ZLook::TitleHeight));
}

QRect ZGlobal::getContentR(bool fullScreen)
{
    const int top = fullScreen ? 0 : ZLook::TitleHeight;
    // With the title bar the content is 240 - 22 - 24 = 194 pixels high from y 22; in full screen
    // it is 216 from y 0.
    return QRect(origin() + QPoint(0, top),
                 QSize(ZLook::ScreenWidth, ZLook::ScreenHeight - top - ZLook::SoftKeyHeight));
}

QRect ZGlobal::getCstR()
{
    return QRect(origin() + QPoint(0, ZLook::ScreenHeight - ZLook::SoftKeyHeight),
                 QSize(ZLook::ScreenWidth, ZLook::SoftKeyHeight));
}

QRect ZGlobal::getCst2a_1R()
{
    return getCstR();
}

QRect ZGlobal::getAIAR()
{
    const QRect content = getContentR(false);
    return QRect(content.topLeft(), QSize(content.width(), ZLook::InfoAreaHeight));
}

QRect ZGlobal::getSubContentR()
{
    const QRect content = getContentR(false);
    return content.adjusted(0, ZLook::InfoAreaHeight, 0, 0);
}
