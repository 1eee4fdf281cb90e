/*
 * Keeps a number between two limits and, beside it, the digits typed so far, which getValue()
 * already counts before they are committed. Keys feed either one, and commitTyped() turns the
 * pending digits into the value when the number is full, another kind of key comes or the focus
 * leaves. These paths end in setValue(), which drops pending digits and clamps, so value stays
 * within minimum and maximum.
 */
#include "widgets/znummodule.h"

#include "look/zlook.h"
#include "platform/handsetkeys.h"

#include <QKeyEvent>
#include <QPainter>

static constexpr int ModuleHeight = 64;
static constexpr int DigitsPixelSize = 28;

static int largestWith(int digits)
{
    int largest = 9;
    for (int i = 1; i < digits && largest < 99999999; ++i)
        largest = largest * 10 + 9;
    return largest;
}

// Held to 9 digits, so that a typed number fits an int. digits is declared before maximum in the
// class, so it is already clamped when largestWith() reads it; 3 digits give 999.
ZNumModule::ZNumModule(int digits, QWidget *parent)
    : QWidget(parent), digits(qBound(1, digits, 9)), maximum(largestWith(this->digits))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int ZNumModule::getValue() const
{
    return typed.isEmpty() ? value : qBound(minimum, typed.toInt(), maximum);
}

void ZNumModule::setValue(int newValue)
{
    typed.clear();
    value = qBound(minimum, newValue, maximum);
    update();
}

void ZNumModule::setMinValue(int newMinimum)
{
    minimum = newMinimum;
    maximum = qMax(minimum, maximum);
    setValue(getValue());
}

void ZNumModule::setMaxValue(int newMaximum)
{
    maximum = newMaximum;
    // A maximum below the minimum pulls the minimum down with it, because qBound() needs ordered
    // limits.
    minimum = qMin(minimum, maximum);
    setValue(getValue());
}

void ZNumModule::commitTyped()
{
    if (!typed.isEmpty())
        setValue(getValue());
}

QSize ZNumModule::sizeHint() const
{
    return QSize(120, ModuleHeight);
}

void ZNumModule::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key >= '0' && key <= '9') {
        if (typed.size() >= digits)
            typed.clear();
        typed += QChar(key);
        if (typed.size() == digits)
            commitTyped();
        update();
    } else if (key == HandsetKey::Up || key == HandsetKey::Down) {
        // Pending digits count before the step: with two digits shown, typing 7 and pressing Up
        // gives 8.
        commitTyped();
        setValue(value + (key == HandsetKey::Up ? 1 : -1));
    } else {
        commitTyped();
        event->ignore();
    }
}

void ZNumModule::focusOutEvent(QFocusEvent *event)
{
    commitTyped();
    QWidget::focusOutEvent(event);
}

void ZNumModule::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont big = ZLook::font(DigitsPixelSize, true);
    const QFontMetrics fm(big);
    const int boxWidth =
        fm.horizontalAdvance(QString(qMax(digits, 2) + 1, QLatin1Char('8'))) + 4 * ZLook::Margin;
    const int arrow = 10;
    // At a height of 64 the box is 40 high, with 12 pixels above and below it for the arrows.
    const QRect box((width() - boxWidth) / 2, arrow + 2, boxWidth, height() - 2 * arrow - 4);
    ZLook::drawValueBox(p, box, false);
    p.setFont(big);
    p.setPen(typed.isEmpty() ? ZLook::text() : ZLook::accent());
    p.drawText(box, Qt::AlignCenter, typed.isEmpty() ? QString::number(value) : typed);
    const QColor up = value < maximum ? ZLook::accent() : ZLook::line();
    const QColor down = value > minimum ? ZLook::accent() : ZLook::line();
    ZLook::drawArrow(p, QRect(box.left(), 0, box.width(), arrow + 2), up, ZLook::ArrowUp);
    ZLook::drawArrow(p, QRect(box.left(), box.bottom() + 1, box.width(), arrow + 2), down,
                     ZLook::ArrowDown);
}
