/*
 * Paints a checkable button as a form row and leaves the checked state to QAbstractButton. Focus
 * shows as a highlight across the whole row, with the text colour changed to match.
 */
#include "widgets/zcheckbox.h"

#include "look/zlook.h"
#include "platform/handsetkeys.h"

#include <QKeyEvent>
#include <QPainter>

ZCheckBox::ZCheckBox(const QString &text, QWidget *parent, const char *name)
    : QAbstractButton(parent)
{
    setObjectName(QString::fromLatin1(name));
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ZCheckBox::sizeHint() const
{
    // The cell and text with three margins: 4 before the cell, 4 between and 4 at the right, so 32
    // pixels plus the text.
    return QSize(ZLook::CheckCell + ZLook::Margin + fontMetrics().horizontalAdvance(text()) +
                     2 * ZLook::Margin,
                 ZLook::RowHeight);
}

void ZCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == HandsetKey::Return) {
        // Goes through click() so that the key toggles the box and emits the same signals as a
        // mouse click.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ZCheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool current = hasFocus();
    if (current)
        ZLook::drawHighlight(p, rect());
    const QRect cell(ZLook::Margin, 0, ZLook::CheckCell, height());
    ZLook::drawCheckBox(p, cell, isChecked(), current);
    p.setFont(font());
    p.setPen(current ? ZLook::accentText() : ZLook::text());
    // The cell covers x 4 to 23, so the text starts at 23 + 1 + 4 = 28.
    ZLook::drawElidedText(
        p, rect().adjusted(cell.right() + 1 + ZLook::Margin, 0, -ZLook::Margin, 0), text());
}
