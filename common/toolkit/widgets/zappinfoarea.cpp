/*
 * Paints a strip of two text areas whose contents are kept as lists of pieces per area number. The
 * setters change the mode or the lists and ask for a repaint, and paintEvent() joins the pieces of
 * areas 1 and 2 through text() and elides them to the room there is. Other area numbers are stored
 * but not painted.
 */
#include "widgets/zappinfoarea.h"

#include "look/zlook.h"

#include <QPainter>

ZAppInfoArea::ZAppInfoArea(QWidget *parent, const char *name, int /*widgetClass*/) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ZAppInfoArea::setActivityMode(int activityMode)
{
    mode = activityMode;
    update();
}

void ZAppInfoArea::insertText(int area, int position, const QString &text)
{
    // The first insert into an area creates its list. With two texts present, position 9 is cut to
    // 2 and appends, and -1 becomes 0.
    QStringList &texts = areas[area];
    texts.insert(qBound(0, position, int(texts.size())), text);
    update();
}

void ZAppInfoArea::removeArea(int area)
{
    areas.remove(area);
    update();
}

QString ZAppInfoArea::text(int area) const
{
    // An unknown area reads as an empty text and is not added to the map.
    return areas.value(area).join(QString());
}

QSize ZAppInfoArea::sizeHint() const
{
    return QSize(ZLook::ScreenWidth, ZLook::InfoAreaHeight);
}

void ZAppInfoArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ZLook::background());
    ZLook::drawSeparator(p, 0, width() - 1, height() - 1);
    const QRect inner = rect().adjusted(ZLook::Margin + 2, 1, -ZLook::Margin - 2, -2);
    const QFontMetrics fm(font());
    const QString first = text(1);
    const QString second = text(2);
    p.setFont(font());
    if (mode == 1) {
        const QRect top(inner.left(), inner.top(), inner.width(), inner.height() / 2);
        // The lower line takes the odd pixel: an inner height of 31 gives 15 and 16.
        const QRect bottom(inner.left(), top.bottom() + 1, inner.width(),
                           inner.height() - top.height());
        // A path keeps its end, where the folder the user stands in is named.
        p.setPen(ZLook::text());
        p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(first, Qt::ElideLeft, top.width()));
        p.setPen(ZLook::dimText());
        p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(second, Qt::ElideRight, bottom.width()));
        return;
    }
    // Area 2 gets the width it needs up to half the strip, and area 1 the rest less a margin. With
    // 200 pixels inside, a text of 130 is cut to 100, while one of 40 leaves area 1 160 less the
    // margin.
    const int secondWidth = qMin(inner.width() / 2, fm.horizontalAdvance(second));
    p.setPen(ZLook::dimText());
    p.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(second, Qt::ElideRight, secondWidth));
    p.setPen(ZLook::text());
    p.drawText(inner.adjusted(0, 0, -secondWidth - ZLook::Margin, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(first, Qt::ElideLeft, inner.width() - secondWidth - ZLook::Margin));
}
