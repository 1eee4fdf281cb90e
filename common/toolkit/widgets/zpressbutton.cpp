/*
 * Paints a form row from two texts, the title at the left and the button's own text() in a box at
 * the right, and highlights the row while it has the focus. Return is turned into click(), so key
 * and mouse reach the same clicked() signal.
 */
#include "widgets/zpressbutton.h"

#include "look/zlook.h"
#include "platform/handsetkeys.h"

#include <QKeyEvent>
#include <QPainter>

static constexpr int ButtonHeight = 26;

ZPressButton::ZPressButton(QWidget *parent, const char *name, int /*widgetClass*/)
    : QAbstractButton(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ZPressButton::setTitle(const QString &title)
{
    titleText = title;
    updateGeometry();
    update();
}

QSize ZPressButton::sizeHint() const
{
    // A form item spans the screen; the layout narrows it to the room there is.
    return QSize(ZLook::ScreenWidth, ButtonHeight);
}

void ZPressButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == HandsetKey::Return) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ZPressButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool current = hasFocus();
    if (current)
        ZLook::drawHighlight(p, rect());
    p.setFont(font());
    const QFontMetrics fm(font());
    // The box takes the room its text needs, at least 36 pixels, and the title is elided into the
    // rest, with one margin between them.
    const int valueWidth = qMax(36, fm.horizontalAdvance(text()) + 4 * ZLook::Margin);
    const QRect button(width() - ZLook::Margin - valueWidth, 3, valueWidth, height() - 6);
    p.setPen(current ? ZLook::accentText() : ZLook::text());
    ZLook::drawElidedText(p, QRect(ZLook::Margin, 0, button.left() - 2 * ZLook::Margin, height()),
                          titleText);
    ZLook::drawValueBox(p, button, current);
    // Set again, so that the text does not depend on the pen drawValueBox() leaves behind.
    p.setPen(current ? ZLook::accentText() : ZLook::text());
    p.drawText(button, Qt::AlignCenter | Qt::TextSingleLine, text());
}
