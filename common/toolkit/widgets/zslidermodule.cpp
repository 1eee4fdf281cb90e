#include "widgets/zslidermodule.h"

#include "look/zlook.h"
#include "platform/handsetkeys.h"

#include <QKeyEvent>
#include <QPainter>

static constexpr int SliderHeight = 30;
static constexpr int Knob = 14;

// Limits given in the wrong order are swapped, and a step below 1 becomes 1. current is clamped
// with the members minimum and maximum, so those must stay declared before it.
ZSliderModule::ZSliderModule(int minValue, int maxValue, int step, int value, int indicator,
                             QWidget *parent, const char *name, int /*widgetClass*/)
    : QWidget(parent), minimum(qMin(minValue, maxValue)), maximum(qMax(minValue, maxValue)),
      step(qMax(1, step)), current(qBound(minimum, value, maximum)), showValue(indicator != 0)
{
    setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ZSliderModule::setValue(int value)
{
    current = qBound(minimum, value, maximum);
    update();
}

QSize ZSliderModule::sizeHint() const
{
    return QSize(200, SliderHeight);
}

void ZSliderModule::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key != HandsetKey::Left && key != HandsetKey::Right) {
        event->ignore();
        return;
    }
    // The last step may be shorter: with 0 to 10 in steps of 4, Right moves 8 to 10, and Left from
    // there gives 6.
    const int moved = qBound(minimum, current + (key == HandsetKey::Left ? -step : step), maximum);
    // At an end the key is used up without a signal.
    if (moved == current)
        return;
    current = moved;
    update();
    emit valueChanged(current);
}

void ZSliderModule::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QFontMetrics fm(font());
    QRect track = rect().adjusted(ZLook::Margin + Knob / 2, 0, -ZLook::Margin - Knob / 2, 0);
    if (showValue) {
        // Room for the wider of the two limits keeps the track's length the same while the value
        // changes.
        const int valueWidth = qMax(fm.horizontalAdvance(QString::number(minimum)),
                                    fm.horizontalAdvance(QString::number(maximum))) +
                               ZLook::Margin;
        p.setPen(ZLook::text());
        p.drawText(QRect(width() - valueWidth - ZLook::Margin, 0, valueWidth, height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(current));
        track.setRight(track.right() - valueWidth - ZLook::Margin);
    }
    const int span = maximum - minimum;
    // Equal limits would divide by zero; the knob then stays at the left end.
    const double share = span ? double(current - minimum) / span : 0.0;
    const int knobX = track.left() + int(share * track.width());
    const int y = height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(ZLook::line());
    p.drawRoundedRect(QRectF(track.left(), y - 2, track.width(), 4), 2, 2);
    p.setBrush(ZLook::accent());
    p.drawRoundedRect(QRectF(track.left(), y - 2, knobX - track.left(), 4), 2, 2);
    p.setPen(QPen(hasFocus() ? ZLook::accent().darker(130) : ZLook::dimText(), 1.5));
    p.setBrush(hasFocus() ? ZLook::accent() : QColor(Qt::white));
    p.drawEllipse(QPointF(knobX, y), Knob / 2.0, Knob / 2.0);
}
