/*
 * Supplies the colours, fonts and painting routines that widgets draw with, and sets the
 * application's defaults to match. Before main() a static object puts the 72-DPI override into the
 * environment; applyTo() takes it out again once the application object exists, then sets font,
 * style and palette. Painters build on one another: both bars share fillBar() and
 * drawElidedText(), and a pop-up panel is a dimmed screen with a menu panel on it. Painters that
 * use antialiasing save and restore the QPainter, while the bars and the separator leave their pen
 * set.
 */
#include "look/zlook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>

#include <algorithm>

namespace
{

// Qt reads this override of every screen's logical DPI once, when it sets up the screens.
const char fontDpiVariable[] = "QT_FONT_DPI";

// Holds the variable's former state from static initialisation until restore(). The constructor
// keeps to constants and environment calls, as no application object exists yet.
struct PointIsPixel {
    PointIsPixel()
    {
        // Kept apart from the value, because qgetenv() gives an empty array for an unset variable
        // as well as for an empty one.
        wasSet = qEnvironmentVariableIsSet(fontDpiVariable);
        before = qgetenv(fontDpiVariable);
        qputenv(fontDpiVariable, QByteArray::number(ZLook::DotsPerInch));
    }
    void restore() const
    {
        if (wasSet)
            qputenv(fontDpiVariable, before);
        else
            qunsetenv(fontDpiVariable);
    }
    bool wasSet = false;
    QByteArray before;
};

const PointIsPixel pointIsPixel;

} // namespace

namespace ZLook
{

QColor background()
{
    return QColor(0xf4, 0xf6, 0xf7);
}
QColor text()
{
    return QColor(0x1d, 0x25, 0x2b);
}
QColor dimText()
{
    return QColor(0x6b, 0x78, 0x82);
}
QColor accent()
{
    return QColor(0x1f, 0x78, 0xc8);
}
QColor accentText()
{
    return Qt::white;
}
QColor barTop()
{
    return QColor(0x3a, 0x4a, 0x55);
}
QColor barBottom()
{
    return QColor(0x22, 0x2d, 0x35);
}
QColor barText()
{
    return QColor(0xf2, 0xf5, 0xf7);
}
QColor line()
{
    return QColor(0xcf, 0xd7, 0xdc);
}

QFont font(int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("Droid Sans Fallback")});
    // A pixel size, not a point size, so these fonts do not depend on the DPI at all.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont titleFont()
{
    return font(13, true);
}
QFont softKeyFont()
{
    return font(13, true);
}

Qt::WindowFlags windowFlags()
{
    return Qt::Window | Qt::FramelessWindowHint;
}

void applyTo(QApplication *app)
{
    // The mark sits on the application object, so a new one would be set up afresh. A null app
    // returns before anything is changed.
    if (!app || app->property("zlookApplied").toBool())
        return;
    app->setProperty("zlookApplied", true);
    pointIsPixel.restore();
    app->setFont(font());
    if (QStyle *plain = QStyleFactory::create(QStringLiteral("Fusion")))
        app->setStyle(plain);
    QPalette pal;
    pal.setColor(QPalette::Window, background());
    pal.setColor(QPalette::WindowText, text());
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, background());
    pal.setColor(QPalette::Text, text());
    pal.setColor(QPalette::Button, background());
    pal.setColor(QPalette::ButtonText, text());
    pal.setColor(QPalette::Highlight, accent());
    pal.setColor(QPalette::HighlightedText, accentText());
    pal.setColor(QPalette::PlaceholderText, dimText());
    app->setPalette(pal);
}

static void fillBar(QPainter &p, const QRect &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, barTop());
    g.setColorAt(1, barBottom());
    p.fillRect(r, g);
}

void drawElidedText(QPainter &p, const QRect &r, const QString &s, int align)
{
    const QFontMetrics fm(p.font());
    const QString shown = fm.elidedText(s, Qt::ElideRight, r.width());
    // An align of 0 means left. Vertical centring is added here, so callers pass only the
    // horizontal part.
    p.drawText(r, (align ? align : int(Qt::AlignLeft)) | Qt::AlignVCenter | Qt::TextSingleLine,
               shown);
}

void drawTitleBar(QPainter &p, const QRect &r, const QString &title, const QPixmap &icon)
{
    fillBar(p, r);
    p.setPen(accent());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    QRect textArea = r.adjusted(Margin + 2, 0, -Margin - 2, -1);
    if (!icon.isNull()) {
        // Only tall icons are scaled. In a 22-pixel bar the limit is 18, so a 32 by 32 icon is
        // drawn 18 by 18 from 2 below the top, and the title starts 6 + 18 + 4 = 28 from the left.
        const QPixmap scaled = icon.height() > r.height() - 4
                                   ? icon.scaledToHeight(r.height() - 4, Qt::SmoothTransformation)
                                   : icon;
        p.drawPixmap(textArea.left(), r.top() + (r.height() - scaled.height()) / 2, scaled);
        textArea.setLeft(textArea.left() + scaled.width() + Margin);
    }
    p.setFont(titleFont());
    p.setPen(barText());
    drawElidedText(p, textArea, title);
}

void drawSoftKeyBar(QPainter &p, const QRect &r, const QString &left, const QString &right)
{
    fillBar(p, r);
    p.setPen(QColor(0x55, 0x66, 0x72));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setFont(softKeyFont());
    p.setPen(barText());
    // For a bar of 320 pixels half is 160: the left text gets 6 to 157 and the right one 162 to
    // 313, each 152 wide, so long labels are elided before they meet.
    const int half = r.width() / 2;
    drawElidedText(p, QRect(r.left() + Margin + 2, r.top() + 1, half - Margin - 4, r.height() - 1),
                   left.trimmed());
    drawElidedText(p, QRect(r.left() + half + 2, r.top() + 1, half - Margin - 4, r.height() - 1),
                   right.trimmed(), Qt::AlignRight);
}

void drawHighlight(QPainter &p, const QRect &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, accent().lighter(112));
    g.setColorAt(1, accent().darker(108));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(r).adjusted(1, 0.5, -1, -0.5), 3, 3);
    p.fillPath(path, g);
    p.restore();
}

void drawCheckBox(QPainter &p, const QRect &cell, bool checked, bool onHighlight)
{
    const int side = 13;
    const QRect box(cell.left() + (cell.width() - side) / 2,
                    cell.top() + (cell.height() - side) / 2, side, side);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(onHighlight ? accentText() : dimText(), 1));
    p.setBrush(onHighlight ? accent().darker(130) : QColor(Qt::white));
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the straight edges stay sharp
    // under antialiasing.
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    if (checked) {
        QPen tick(onHighlight ? accentText() : accent(), 2.2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        p.setPen(tick);
        const QPointF pts[3] = {{box.left() + 3.0, box.top() + 7.0},
                                {box.left() + 5.5, box.top() + 9.5},
                                {box.left() + 10.0, box.top() + 3.5}};
        p.drawPolyline(pts, 3);
    }
    p.restore();
}

void drawArrow(QPainter &p, const QRect &cell, const QColor &color, ArrowDirection direction)
{
    const QPointF c = QRectF(cell).center();
    // The right-pointing chevron, turned to the direction asked.
    const QPointF shape[3] = {{-2, -4}, {2.5, 0}, {-2, 4}};
    QPointF pts[3];
    for (int i = 0; i < 3; ++i) {
        // The tip (2.5, 0) becomes (-2.5, 0) for left, (0, -2.5) for up and (0, 2.5) for down,
        // since y grows downwards.
        const QPointF s = shape[i];
        switch (direction) {
        case ArrowRight:
            pts[i] = c + s;
            break;
        case ArrowLeft:
            pts[i] = c + QPointF(-s.x(), s.y());
            break;
        case ArrowUp:
            pts[i] = c + QPointF(s.y(), -s.x());
            break;
        case ArrowDown:
            pts[i] = c + QPointF(s.y(), s.x());
            break;
        }
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(pts, 3);
    p.restore();
}

void drawValueBox(QPainter &p, const QRect &r, bool onHighlight)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(onHighlight ? accentText() : line().darker(115), 1));
    p.setBrush(onHighlight ? accent().darker(118) : QColor(Qt::white));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.restore();
}

void drawColorSwatch(QPainter &p, const QRect &r, const QColor &color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(dimText(), 1));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.restore();
}

void drawSeparator(QPainter &p, int x1, int x2, int y)
{
    p.setPen(line());
    p.drawLine(x1, y, x2, y);
}

QRect drawPopupPanel(QPainter &p, const QRect &screen, const QRect &panel)
{
    p.fillRect(screen, QColor(0, 0, 0, 120));
    drawMenuPanel(p, panel);
    // Must equal PanelInset in zpopup.cpp, which places the pop-up's widgets by its own constant
    // while the title is painted from this rectangle.
    return panel.adjusted(3, 3, -3, -3);
}

void drawMenuPanel(QPainter &p, const QRect &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The shadow goes first, so the panel then covers all but a rim at the right and bottom, which
    // reaches 2 pixels beyond r.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(r).translated(2, 2), 5, 5);
    p.setPen(QPen(QColor(0x8a, 0x9a, 0xa5), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.restore();
}

QRect scrollTrack(const QRect &area)
{
    const int width = 3;
    // right() is the last pixel inside, so for x from 0 to 319 the track covers 316 to 318 and
    // leaves one pixel free.
    return QRect(area.right() - width, area.top() + 2, width, std::max(0, area.height() - 4));
}

void drawScrollThumb(QPainter &p, const QRect &track, int first, int visible, int total)
{
    // Past this test total - visible is positive, so the division below is defined.
    if (total <= visible || total <= 0 || track.height() <= 0)
        return;
    // With a track of 100, 5 of 20 units in view and first at 5, the thumb is 25 long, travel is
    // 75 and the offset is 75 * 5 / 15 = 25. The minimum of 8 keeps the thumb visible in long
    // lists, and the 64-bit product cannot overflow.
    const int length = std::max(8, int(qint64(track.height()) * visible / total));
    const int travel = std::max(0, track.height() - length);
    // Clamping first keeps the thumb on the track when the position passed in lies outside the
    // contents.
    const int offset =
        int(qint64(travel) * std::clamp(first, 0, total - visible) / (total - visible));
    const qreal radius = track.width() / 2.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(line());
    p.drawRoundedRect(track, radius, radius);
    p.setBrush(dimText());
    p.drawRoundedRect(
        QRect(track.left(), track.top() + offset, track.width(), std::min(length, track.height())),
        radius, radius);
    p.restore();
}

} // namespace ZLook
