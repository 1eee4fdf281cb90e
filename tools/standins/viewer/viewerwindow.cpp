/*
 * Builds the viewer's window around one document, read once in the constructor. page() chooses the
 * content widget by the document's kind: a scroll panel for text and messages, or a centred image
 * for a picture. Afterwards the window only handles leaving, by the right soft key or the red key.
 */
#include "viewerwindow.h"

#include "document.h"
#include "look/zglobal.h"
#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "textpage.h"
#include "widgets/zimage.h"
#include "widgets/zscrollpanel.h"
#include "widgets/zsoftkey.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>

namespace
{

// Width left for a text beside the panel's margins and its scroll bar.
constexpr int ScrollBarWidth = 3;

QWidget *textPage(const QString &text, Qt::Alignment alignment)
{
    auto *panel = new ZScrollPanel;
    auto *page = new TextPage(text, alignment);
    const int width = ZLook::ScreenWidth - 2 * ZLook::Margin - ScrollBarWidth;
    // The height is asked for at the very width the page gets, so the page is as tall as its
    // wrapped lines need and the panel can scroll to the last one.
    page->resize(width, page->heightForWidth(width));
    panel->addChild(page, ZLook::Margin, ZLook::Margin);
    return panel;
}

// The picture in the middle of the content, made smaller (never larger) to fit it.
QWidget *picturePage(const QImage &picture)
{
    const QSize room = ZGlobal::getContentR().size();
    QImage shown = picture;
    // Scaled only when a side is too long: a picture of 480 by 320 in a room of 240 by 260 becomes
    // 240 by 160, while a smaller one keeps its size.
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *image = new ZImage;
    image->setPixmap(QPixmap::fromImage(shown));
    layout->addWidget(image, 0, 0, Qt::AlignCenter);
    return page;
}

QWidget *page(const Document &document)
{
    switch (document.kind) {
    case Document::Text:
        return textPage(document.text, Qt::AlignLeft);
    case Document::Picture:
        return picturePage(document.picture);
    case Document::Message:
        break;
    }
    // Messages end up here and are centred, but use the same scrolling page as text, so a long one
    // is wrapped too.
    return textPage(document.text, Qt::AlignHCenter);
}

} // namespace

ViewerWindow::ViewerWindow(const QString &handsetPath, QWidget *parent) : ZKbMainWidget(3, parent)
{
    // An empty path has no file name, so the title falls back to "Viewer" while the content shows
    // the message for a missing path.
    const QString name = QFileInfo(handsetPath).fileName();
    setMainWidgetTitle(name.isEmpty() ? QStringLiteral("Viewer") : name);
    setContentWidget(page(readDocument(handsetPath)));
    auto *keys = new ZSoftKey("CST_2", this, this);
    keys->setText(ZSoftKey::Right, QStringLiteral("Back"));
    keys->setClickedSlot(ZSoftKey::Right, SLOT(close()));
    setSoftKey(keys);
}

void ViewerWindow::keyPressEvent(QKeyEvent *event)
{
    // Only the red key is taken here; the others go to the base class.
    if (event->key() == HandsetKey::Red)
        close();
    else
        ZKbMainWidget::keyPressEvent(event);
}
