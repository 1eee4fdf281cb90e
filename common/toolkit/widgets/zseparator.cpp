/*
 * Draws a line at the middle of its own fixed height, stretching with its layout until setLength()
 * fixes the width.
 */
#include "widgets/zseparator.h"

#include "look/zlook.h"

#include <QPainter>

static constexpr int SeparatorHeight = 7;

ZSeparator::ZSeparator(QWidget *parent, const char *name, int /*flags*/, int /*widgetClass*/)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(SeparatorHeight);
}

void ZSeparator::setLength(int pixels)
{
    setFixedWidth(pixels);
}

QSize ZSeparator::sizeHint() const
{
    // The minimum width is the length set by setLength(), or 0 by default.
    return QSize(minimumWidth(), SeparatorHeight);
}

void ZSeparator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ZLook::drawSeparator(p, 0, width() - 1, height() / 2);
}
