/*
 * Runs the gallery: the pages are registered first, then start() hands over to next(). Each next()
 * discards the page on show, builds the following one and points its right soft key back at
 * next(). Past the last page it leaves the event loop.
 */
#include "gallery.h"

#include "widgets/zkbmainwidget.h"
#include "widgets/zsoftkey.h"

#include "application/zapplication.h"

void Gallery::start()
{
    next();
}

void Gallery::next()
{
    // next() may be running from the old page's own soft key or timer, so the page must outlive
    // this call; deleteLater() frees it back in the event loop.
    if (shown)
        shown->deleteLater();
    shown = nullptr;
    if (++index >= pages.size()) {
        QCoreApplication::quit();
        return;
    }
    shown = pages.at(index)();
    ZSoftKey *keys = shown->getSoftKey();
    if (!keys) {
        keys = new ZSoftKey("CST_2", shown, this);
        shown->setSoftKey(keys);
    }
    keys->setText(ZSoftKey::Right,
                  index + 1 < pages.size() ? QStringLiteral("Next") : QStringLiteral("Quit"));
    keys->setClickedSlot(ZSoftKey::Right, this, SLOT(next()));
    shown->show();
}

int main(int argc, char **argv)
{
    ZApplication app(argc, argv);
    Gallery gallery;
    addToolkitPages(gallery);
    addPopupPages(gallery);
    gallery.start();
    return app.exec();
}
