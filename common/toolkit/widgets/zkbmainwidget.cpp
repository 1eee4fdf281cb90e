/*
 * Builds a program's full-screen window from a title bar, one content widget and one soft-key bar.
 * Setters and events change the state and then call arrange(), the one place that computes the
 * parts' positions and the bars' visibility. Soft keys that reach the window are passed to its
 * ZSoftKey, which is looked up among the descendants if none was set. Showing the window adopts
 * that bar, puts the window on the handset's screen and gives a child the focus.
 */
#include "widgets/zkbmainwidget.h"

#include "application/frontwindow.h"
#include "look/zglobal.h"
#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "widgets/zlistbox.h"
#include "widgets/zsoftkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace
{
// The title bar: the window title on the dark strip.
class TitleBar : public QWidget
{
public:
    // Qt does not clear the background first, so the painting has to cover the whole strip.
    explicit TitleBar(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The title is read from the window at each paint, so no copy has to be kept in step.
        ZLook::drawTitleBar(p, rect(), window()->windowTitle(), QPixmap());
    }
};
} // namespace

ZKbMainWidget::ZKbMainWidget(int headerType, QWidget *parent, const char *name, int flags)
    : QWidget(parent, ZLook::windowFlags()), headerType(headerType), titleBar(new TitleBar(this))
{
    ZLook::applyTo(qobject_cast<QApplication *>(QCoreApplication::instance()));
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Bit 2 asks for a modal window: MyBaseDlg passes 3, and 3 & 2 is set.
    if (flags & 2)
        setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ZLook::background());
    setPalette(pal);
    setFixedSize(ZLook::ScreenWidth, ZLook::ScreenHeight);
    setGeometry(ZGlobal::getScreenR());
    arrange();
}

ZKbMainWidget::~ZKbMainWidget() = default;

void ZKbMainWidget::setMainWidgetTitle(const QString &title)
{
    setWindowTitle(title);
}

void ZKbMainWidget::setAppTitle(const QString &title)
{
    setMainWidgetTitle(title);
}

void ZKbMainWidget::setContentWidget(QWidget *widget)
{
    // The former content is only hidden; it is not deleted here.
    if (content && content != widget)
        content->hide();
    content = widget;
    if (widget) {
        if (widget->parentWidget() != this)
            widget->setParent(this);
        // Needed after setParent(), which hides the widget it moves.
        widget->show();
    }
    arrange();
}

void ZKbMainWidget::setSoftKey(ZSoftKey *softKey)
{
    setCSTWidget(softKey);
}

void ZKbMainWidget::setCSTWidget(QWidget *widget)
{
    if (cst && cst != widget)
        cst->hide();
    cst = widget;
    if (widget) {
        if (widget->parentWidget() != this)
            widget->setParent(this);
        widget->setVisible(!softKeysHidden);
        // Keeps the bar above the content where the two overlap.
        widget->raise();
    }
    arrange();
}

ZSoftKey *ZKbMainWidget::getSoftKey()
{
    adoptSoftKey();
    return qobject_cast<ZSoftKey *>(cst);
}

void ZKbMainWidget::adoptSoftKey()
{
    if (cst)
        return;
    // Programs may build the bar inside their content and place it by the screen's soft-key
    // rectangle; the bar belongs to the window's bottom edge whatever its parent.
    const QList<ZSoftKey *> bars = findChildren<ZSoftKey *>();
    for (ZSoftKey *bar : bars) {
        // findChildren() also reaches into dialogs parented to this window; their bars belong to
        // them and are passed over.
        if (bar->window() == this) {
            setCSTWidget(bar);
            return;
        }
    }
}

void ZKbMainWidget::setFullScreenMode(bool on, bool hideSoftKeys)
{
    fullScreen = on;
    // Hiding the soft keys counts only in full screen, so leaving that mode brings the bar back.
    softKeysHidden = on && hideSoftKeys;
    arrange();
}

void ZKbMainWidget::arrange()
{
    const int w = ZLook::ScreenWidth;
    const int top = fullScreen ? 0 : ZLook::TitleHeight;
    const bool showBar = !softKeysHidden;
    // The content is 216 - 22 = 194 pixels high normally, 216 in full screen with the bar and 240
    // without it.
    const int bottom = showBar ? ZLook::ScreenHeight - ZLook::SoftKeyHeight : ZLook::ScreenHeight;
    titleBar->setGeometry(0, 0, w, ZLook::TitleHeight);
    titleBar->setVisible(!fullScreen && headerType != 0);
    if (content)
        content->setGeometry(0, top, w, bottom - top);
    if (cst) {
        cst->setGeometry(0, ZLook::ScreenHeight - ZLook::SoftKeyHeight, w, ZLook::SoftKeyHeight);
        cst->setVisible(showBar);
    }
}

bool ZKbMainWidget::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == HandsetKey::SoftLeft || key == HandsetKey::SoftRight) {
            // A key press the focused child ignores travels up to here. Without a bar it takes
            // Qt's usual way below.
            if (ZSoftKey *bar = getSoftKey()) {
                bar->press(key == HandsetKey::SoftLeft ? ZSoftKey::Left : ZSoftKey::Right);
                return true;
            }
        }
    }
    return QWidget::event(e);
}

void ZKbMainWidget::focusFirstChild()
{
    // A window shown again keeps the child that last had the focus, if that is still visible.
    if (focusWidget() && focusWidget()->isVisibleTo(this))
        return;
    QWidget *fallback = nullptr;
    // Walks the focus chain, a ring that leads back to this window. The first usable list box wins
    // even when other widgets come before it; otherwise the first usable widget gets the focus.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(this) ||
            w->window() != this)
            continue;
        if (qobject_cast<ZListBox *>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!fallback)
            fallback = w;
    }
    if (fallback)
        fallback->setFocus(Qt::OtherFocusReason);
}

void ZKbMainWidget::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Adoption comes first so that arrange() places a bar the program built inside its content.
    adoptSoftKey();
    arrange();
    // ZGlobal::setOrigin() may have moved the screen since the constructor placed the window.
    if (geometry() != ZGlobal::getScreenR())
        setGeometry(ZGlobal::getScreenR());
    FrontWindow::bring(this);
    focusFirstChild();
}

void ZKbMainWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    arrange();
}

void ZKbMainWidget::changeEvent(QEvent *e)
{
    // setWindowTitle() leads here, and the repaint makes the title bar show the new text.
    if (e->type() == QEvent::WindowTitleChange)
        titleBar->update();
    QWidget::changeEvent(e);
}
