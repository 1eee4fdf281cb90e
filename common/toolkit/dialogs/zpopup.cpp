/*
 * Runs a window of the screen's size that paints a picture of the window below it and a panel on
 * top. exec() shows it and waits in a nested loop; the soft keys, the select key and the time-out
 * lead to done(), which stores the result and hides the window, and setVisible() then ends the
 * loop. Changes to the title, icon, instruction or inserted widgets call arrange(), which places
 * the body by panelRect(). paintEvent() uses the same rectangle, so the panel and its contents
 * stay together.
 */
#include "dialogs/zpopup.h"

#include "application/zapplication.h"
#include "look/zglobal.h"
#include "look/zlook.h"
#include "platform/handsetkeys.h"
#include "widgets/zformcontainer.h"
#include "widgets/zlabel.h"
#include "widgets/zsoftkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

// Space around the panel: at the sides, and between the panel and the soft-key bar.
static constexpr int PanelGap = 6;
static constexpr int PanelInset = 3;
// Space between the panel's edge (or its title) and what the pop-up shows.
static constexpr int BodyPadding = 5;

ZPopup::ZPopup(int type, QWidget *parent, const char *name, bool modal, int /*flags*/,
               int /*widgetClass*/)
    : QWidget(parent, ZLook::windowFlags()), type(type), instruction(new ZLabel),
      body(new ZFormContainer(this)), softKey(new ZSoftKey(nullptr, this, this)),
      timeout(new QTimer(this))
{
    ZLook::applyTo(qobject_cast<QApplication *>(QCoreApplication::instance()));
    setObjectName(QString::fromLatin1(name));
    if (modal)
        setWindowModality(Qt::ApplicationModal);
    // Qt does not clear the window before paintEvent(), which lays down the picture or a plain
    // fill itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(ZLook::ScreenWidth, ZLook::ScreenHeight);
    setGeometry(ZGlobal::getScreenR());

    QPalette onPanel = body->palette();
    onPanel.setColor(QPalette::Window, Qt::white);
    body->setPalette(onPanel);
    instruction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Added before any other widget, so it is row 0, which insertChild() counts on.
    body->addChild(instruction);
    instruction->hide();

    // SLOT() makes a string of the name, so a renamed slot would still compile here but no longer
    // be found.
    softKey->setClickedSlot(ZSoftKey::Left, SLOT(leftKey()));
    softKey->setClickedSlot(ZSoftKey::Right, SLOT(rightKey()));

    timeout->setSingleShot(true);
    // Calls done() directly, so a subclass's reject() does not run on a time-out.
    connect(timeout, &QTimer::timeout, this, [this] { done(0); });
    arrange();
}

ZPopup::~ZPopup() = default;

int ZPopup::exec()
{
    // Cleared for each run, so a pop-up closed by a plain hide() returns 0 and not an earlier
    // result.
    resultCode = 0;
    show();
    activateWindow();
    // If it was hidden again while being shown, the loop would wait for a hide that has already
    // happened.
    if (!isVisible())
        return resultCode;
    // The pop-up may be deleted inside the loop; the pointer is then null and resultCode must not
    // be read.
    QPointer<ZPopup> self(this);
    ZApplication::instance()->enter_loop(this);
    return self ? resultCode : 0;
}

void ZPopup::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // The pop-up lies over the screen the user saw: keep a picture of it to dim.
        windowBelow.choose();
        screenBelow = windowBelow.window() ? windowBelow.window()->grab() : QPixmap();
        arrange();
    }
    // Read before the base call, after which isVisible() is already false. Hiding a hidden pop-up
    // thus does not end a loop or hand back the keys a second time.
    const bool closing = !visible && isVisible();
    QWidget::setVisible(visible);
    if (closing) {
        timeout->stop();
        ZApplication::instance()->exit_loop(this);
        // The screen below takes the keys again.
        windowBelow.giveKeysBack();
    }
}

void ZPopup::setTitle(const QString &title)
{
    titleText = title;
    setWindowTitle(title);
    arrange();
    update();
}

void ZPopup::setTitleIcon(const QPixmap &icon)
{
    titleIcon = icon;
    arrange();
    update();
}

QString ZPopup::instructText() const
{
    return instruction->text();
}

void ZPopup::setInstructText(const QString &text)
{
    instruction->setText(text);
    instruction->setVisible(!text.isEmpty());
    arrange();
}

void ZPopup::setInstructAlignment(Qt::Alignment alignment)
{
    instruction->setAlignment(alignment);
}

void ZPopup::setSoftkeyText(const QString &left, const QString &right)
{
    softKey->setText(ZSoftKey::Left, left);
    softKey->setText(ZSoftKey::Right, right);
}

QString ZPopup::softkeyText(int key) const
{
    // A waiting pop-up reports empty texts, which also makes leftKey() and rightKey() do nothing.
    return type == Waiting ? QString() : softKey->text(key);
}

void ZPopup::insertChild(QWidget *child, int index)
{
    // Row 0 of the body is the instruction text.
    body->insertChild(child, index < 0 ? -1 : index + 1);
    arrange();
}

void ZPopup::accept()
{
    done(1);
}

void ZPopup::reject()
{
    done(0);
}

void ZPopup::done(int result)
{
    // Stored first, so the result is in place when hide() ends the loop.
    resultCode = result;
    hide();
}

void ZPopup::setTimeout(int ms)
{
    timeoutMs = ms;
    // On a visible pop-up the full time counts again from this call, and 0 stops it; on a hidden
    // one showEvent() starts the timer.
    if (isVisible()) {
        timeout->stop();
        if (ms > 0)
            timeout->start(ms);
    }
}

void ZPopup::leftKey()
{
    if (!softkeyText(ZSoftKey::Left).isEmpty())
        accept();
}

void ZPopup::rightKey()
{
    if (!softkeyText(ZSoftKey::Right).isEmpty())
        reject();
}

bool ZPopup::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Soft keys are taken here, ahead of keyPressEvent(), and go no further, even when a
        // waiting pop-up does nothing with them.
        if (key == HandsetKey::SoftLeft || key == HandsetKey::SoftRight) {
            if (type != Waiting)
                softKey->press(key == HandsetKey::SoftLeft ? ZSoftKey::Left : ZSoftKey::Right);
            return true;
        }
    }
    return QWidget::event(event);
}

void ZPopup::keyPressEvent(QKeyEvent *event)
{
    // The select key gets here only if the focused widget left it, so a list or button in the
    // pop-up can use it first.
    if (event->key() == HandsetKey::Return && type != Waiting) {
        softKey->press(ZSoftKey::Left);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZPopup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    body->setFocus(Qt::PopupFocusReason);
    if (timeoutMs > 0)
        timeout->start(timeoutMs);
}

bool ZPopup::hasTitleBar() const
{
    return !titleText.trimmed().isEmpty();
}

int ZPopup::iconColumn() const
{
    // Without a title the icon stands beside the text.
    return hasTitleBar() || titleIcon.isNull() ? 0 : titleIcon.width() + BodyPadding;
}

QRect ZPopup::panelRect() const
{
    const int bottom = ZLook::ScreenHeight - ZLook::SoftKeyHeight - PanelGap;
    const int width = ZLook::ScreenWidth - 2 * PanelGap;
    const int titleHeight = hasTitleBar() ? ZLook::TitleHeight : 0;
    const int bodyWidth = width - 2 * PanelInset - 2 * BodyPadding - iconColumn();
    // The width comes first because the content's height depends on it. An icon beside the text
    // can be the taller of the two.
    const int bodyHeight =
        qMax(body->contentHeightFor(bodyWidth), iconColumn() ? titleIcon.height() : 0);
    const int wanted = 2 * PanelInset + titleHeight + bodyHeight + 2 * BodyPadding;
    // The panel grows upwards from a fixed bottom, and its top stops 12 pixels below the screen's.
    // Content 60 high without a title wants 6 + 60 + 10 = 76.
    const int height = qBound(ZLook::RowHeight + 2 * PanelInset, wanted, bottom - 2 * PanelGap);
    return QRect(PanelGap, bottom - height, width, height);
}

void ZPopup::arrange()
{
    const QRect inner = panelRect().adjusted(PanelInset, PanelInset, -PanelInset, -PanelInset);
    const int titleHeight = hasTitleBar() ? ZLook::TitleHeight : 0;
    body->setGeometry(inner.adjusted(BodyPadding + iconColumn(), titleHeight + BodyPadding,
                                     -BodyPadding, -BodyPadding));
    // A child's geometry counts from its window's corner, hence the shift by the origin.
    softKey->setGeometry(ZGlobal::getCstR().translated(-ZGlobal::origin()));
    update();
}

void ZPopup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (screenBelow.isNull())
        p.fillRect(rect(), ZLook::background());
    else if (QWidget *below = windowBelow.window())
        p.drawPixmap(below->geometry().topLeft() - geometry().topLeft(), screenBelow);
    const QRect panel = panelRect();
    const QRect inner = ZLook::drawPopupPanel(p, rect(), panel);
    if (hasTitleBar())
        ZLook::drawTitleBar(p, QRect(inner.topLeft(), QSize(inner.width(), ZLook::TitleHeight)),
                            titleText, titleIcon);
    else if (iconColumn())
        p.drawPixmap(inner.topLeft() + QPoint(BodyPadding, BodyPadding), titleIcon);
}
