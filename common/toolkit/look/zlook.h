#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QApplication;
class QPainter;
class QPixmap;

// The handset look in one place: colours, fonts, sizes and the painting of the parts every
// screen shares. Widgets of the toolkit paint through these, never through Qt's style.
namespace ZLook
{

// Sizes in pixels.
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 240;
constexpr int TitleHeight = 22;
constexpr int SoftKeyHeight = 24;
constexpr int RowHeight = 22;
constexpr int IconCell = 19;
constexpr int CheckCell = 20;
constexpr int TabBarHeight = 26;
constexpr int InfoAreaHeight = 30;
constexpr int MenuRowHeight = 22;
constexpr int Margin = 4;

// Colours.
QColor background();
QColor text();
QColor dimText();
QColor accent();
QColor accentText();
QColor barTop();
QColor barBottom();
QColor barText();
QColor line();

// Fonts: the condensed face of DejaVu Sans (DejaVu Sans where it is missing) with CJK fallbacks,
// so Latin, Cyrillic and Chinese texts all render and the handset's narrow fields hold their
// figures. A point is a pixel, as on the handset (72 dots per inch), on every platform and
// whatever DPI the screen reports: a program's 14-point font is 14 pixels high. The toolkit
// makes it so before main() runs (Qt fixes the DPI of its screens when the application object
// starts); applyTo() gives the environment back, so programs started from here see their own.
QFont font(int pixelSize = 13, bool bold = false);
constexpr int DotsPerInch = 72;
QFont titleFont();
QFont softKeyFont();

// The flags of every window of a program (full-screen windows, dialogs, pop-ups): a window
// of its own without the desktop's title bar and border, so that it covers exactly the
// handset's screen on any platform and under any window manager.
Qt::WindowFlags windowFlags();

// Makes the look the application's default: font, palette, and a plain style for any stock Qt
// widget a screen may still hold. Idempotent.
void applyTo(QApplication *app);

// Painting helpers; every rectangle is the exact area painted.
void drawTitleBar(QPainter &p, const QRect &r, const QString &title, const QPixmap &icon);
void drawSoftKeyBar(QPainter &p, const QRect &r, const QString &left, const QString &right);
void drawHighlight(QPainter &p, const QRect &r);
void drawCheckBox(QPainter &p, const QRect &cell, bool checked, bool onHighlight);
enum ArrowDirection { ArrowRight, ArrowLeft, ArrowUp, ArrowDown };
// A small arrow centred in cell: right-pointing for a sub-menu or an enterable row, the others
// for values that step (a choice, a number).
void drawArrow(QPainter &p, const QRect &cell, const QColor &color,
               ArrowDirection direction = ArrowRight);
// The framed field that holds a value in a form row (a choice, a number, a button's text).
void drawValueBox(QPainter &p, const QRect &r, bool onHighlight);
// A colour shown in a small framed field.
void drawColorSwatch(QPainter &p, const QRect &r, const QColor &color);
void drawSeparator(QPainter &p, int x1, int x2, int y);
// Darkens everything in screen, then paints a raised panel at panel; returns the panel's
// inner area.
QRect drawPopupPanel(QPainter &p, const QRect &screen, const QRect &panel);
void drawMenuPanel(QPainter &p, const QRect &r);
// Where a list, menu or panel stands in what it holds: a slim track with a thumb for the part
// in view, the view showing visible of total units from first on; nothing when all is in view.
// The track runs along the right edge of area (scrollTrack), and the rows end left of it.
QRect scrollTrack(const QRect &area);
void drawScrollThumb(QPainter &p, const QRect &track, int first, int visible, int total);
// Text elided at the right to fit r, vertically centred.
void drawElidedText(QPainter &p, const QRect &r, const QString &text, int align = 0);

} // namespace ZLook
