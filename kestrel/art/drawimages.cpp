// Draws the task manager's pictures into the folder given as the argument: list, menu and tab
// icons under img/, the load panel's pictures under panel/, and the logo Kestrel.png.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace
{
using Drawing = std::function<void(QPainter &)>;

// Output folder for save(); main sets it before the first picture is drawn.
QString target;

// Runs draw on a fresh transparent canvas and writes the result as a PNG below target. Since each
// picture gets its own painter, a pen or brush left set by one drawing never reaches the next.
bool save(const QString &name, int width, int height, const Drawing &draw)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter has to let go of the image before the image is written out.
    p.end();
    const QString path = target + QLatin1Char('/') + name;
    // Makes img/ or panel/ on first use. The result is not tested here; a folder that is still
    // missing makes the save below fail.
    QDir().mkpath(QFileInfo(path).path());
    if (!picture.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

const QColor ink(40, 52, 70);
const QColor sky(58, 124, 196);
const QColor leaf(72, 160, 84);
const QColor ember(206, 72, 52);
const QColor sun(232, 176, 40);
const QColor paper(246, 246, 240);

// Callers pass half coordinates on purpose: a one pixel pen centred on x = 1.5 covers exactly the
// pixel from 1 to 2, while a whole number would smear the border over two pixels under
// antialiasing. The pen and brush stay set afterwards.
void frame(QPainter &p, const QRectF &r, const QColor &fill)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 2, 2);
}

// A 16 by 16 window with a title strip.
void window(QPainter &p, const QColor &title)
{
    frame(p, QRectF(1.5, 2.5, 13, 11), paper);
    // The border's inner edges lie at x 2 and 14 and at y 3, so the strip fills the width between
    // them without painting over the border. It ends at y 6, and symbols laid on the window keep
    // mostly below that.
    p.fillRect(QRectF(2, 3, 12, 3), title);
}

void cross(QPainter &p, const QColor &colour, const QRectF &r)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// r is the reach from the centre to the end of an arm, without the round cap. With r = 2.5 an arm
// line is 5 long, and the caps add half the pen width at each end, making 7.
void plus(QPainter &p, const QColor &colour, const QPointF &c, qreal r)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
    p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
}

// The bird of the logo, drawn into a square of the given size.
void bird(QPainter &p, qreal size, const QColor &body)
{
    p.save();
    // The shape is laid out on a 64 by 64 grid and scaled from there, pen width included. save()
    // and restore() keep the scale from leaking into what the caller draws next.
    p.scale(size / 64, size / 64);
    QPainterPath wings;
    // The outline mirrors about x = 32: 4 pairs with 60, 20 with 44 and 28 with 36. Move a point
    // together with its partner to keep the bird even.
    wings.moveTo(4, 26);
    wings.quadTo(20, 14, 32, 28);
    wings.quadTo(44, 14, 60, 26);
    wings.quadTo(44, 24, 36, 36);
    wings.lineTo(32, 50);
    wings.lineTo(28, 36);
    wings.quadTo(20, 24, 4, 26);
    p.setPen(QPen(ink, 2));
    p.setBrush(body);
    p.drawPath(wings);
    p.setBrush(sun);
    p.drawEllipse(QPointF(32, 30), 4, 4);
    p.restore();
}

// Walks a table of file name, side length and drawing, and stops at the first picture that cannot
// be written. A new icon needs only a new row.
bool drawIcons()
{
    const struct {
        const char *name;
        int size;
        Drawing draw;
    } icons[] = {
        {"img/app.png", 16, [](QPainter &p) { window(p, sky); }},
        {"img/sh.png", 16,
         [](QPainter &p) {
             frame(p, QRectF(1.5, 2.5, 13, 11), ink);
             p.setPen(QPen(leaf, 1.5));
             p.drawLine(QPointF(4, 6), QPointF(7, 8));
             p.drawLine(QPointF(7, 8), QPointF(4, 10));
             p.drawLine(QPointF(8, 11), QPointF(12, 11));
         }},
        {"img/java.png", 16,
         [](QPainter &p) {
             frame(p, QRectF(3.5, 7.5, 8, 6), paper);
             p.setPen(QPen(ink, 1.2));
             // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
             // Starting at -90 and sweeping 180 draws the right half of the circle, the cup's
             // handle.
             p.drawArc(QRectF(10, 8, 4, 4), -90 * 16, 180 * 16);
             p.setPen(QPen(ember, 1.2));
             p.drawLine(QPointF(6, 2), QPointF(6, 5.5));
             p.drawLine(QPointF(9, 1.5), QPointF(9, 5.5));
         }},
        {"img/menu.png", 16,
         [](QPainter &p) {
             p.setPen(QPen(ink, 1));
             p.setBrush(sky);
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             p.setBrush(paper);
             p.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(11.5, 8), QPointF(6, 11.5)}));
         }},
        {"img/show.png", 16,
         [](QPainter &p) {
             window(p, sky);
             p.setPen(QPen(leaf, 2, Qt::SolidLine, Qt::RoundCap));
             // y grows downwards, so this shaft runs up from 12 to 7, where the two strokes of the
             // arrow head meet it.
             p.drawLine(QPointF(8, 12), QPointF(8, 7));
             p.drawLine(QPointF(5.5, 9), QPointF(8, 7));
             p.drawLine(QPointF(10.5, 9), QPointF(8, 7));
         }},
        {"img/quit.png", 16,
         [](QPainter &p) {
             window(p, ember);
             cross(p, ember, QRectF(5.5, 7.5, 5, 4));
         }},
        {"img/priority.png", 16,
         [](QPainter &p) {
             p.setPen(QPen(ink, 1));
             p.setBrush(leaf);
             // The three bars share a foot at y 14.5: 9.5 + 5, 5.5 + 9 and 1.5 + 13. Change a top
             // and its height together.
             p.drawRect(QRectF(1.5, 9.5, 3, 5));
             p.setBrush(sun);
             p.drawRect(QRectF(6.5, 5.5, 3, 9));
             p.setBrush(ember);
             p.drawRect(QRectF(11.5, 1.5, 3, 13));
         }},
        {"img/info.png", 16,
         [](QPainter &p) {
             p.setPen(QPen(ink, 1));
             p.setBrush(sky);
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             p.setPen(QPen(paper, 2, Qt::SolidLine, Qt::RoundCap));
             // A point takes its shape from the pen, here a round dot 2 pixels across.
             p.drawPoint(QPointF(8, 4.5));
             p.drawLine(QPointF(8, 7.5), QPointF(8, 11.5));
         }},
        {"img/flag.png", 16,
         [](QPainter &p) {
             p.setPen(QPen(ink, 1.5));
             p.drawLine(QPointF(3, 1), QPointF(3, 15));
             p.setPen(QPen(ink, 1));
             p.setBrush(leaf);
             p.drawPolygon(QPolygonF({QPointF(3.5, 2), QPointF(14, 5), QPointF(3.5, 9)}));
         }},
        {"img/about.png", 16,
         [](QPainter &p) {
             p.setPen(QPen(ink, 1));
             p.setBrush(sun);
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
             p.drawPoint(QPointF(8, 12));
             // From -60 the arc sweeps 240 degrees over the top to 180, the left side, which
             // leaves the hook of a question mark open at the lower left.
             p.drawArc(QRectF(5.5, 3.5, 5, 5), -60 * 16, 240 * 16);
         }},
        {"img/exit.png", 16,
         [](QPainter &p) {
             frame(p, QRectF(1.5, 1.5, 8, 13), paper);
             p.setPen(QPen(ember, 2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(6, 8), QPointF(14, 8));
             p.drawLine(QPointF(11, 5), QPointF(14, 8));
             p.drawLine(QPointF(11, 11), QPointF(14, 8));
         }},
        {"img/app_add.png", 16,
         [](QPainter &p) {
             window(p, sky);
             plus(p, leaf, QPointF(8, 9.5), 2.5);
         }},
        {"img/app_del.png", 16,
         [](QPainter &p) {
             window(p, sky);
             cross(p, ember, QRectF(5.5, 7.5, 5, 4));
         }},
        {"img/app_ren.png", 16,
         [](QPainter &p) {
             window(p, sky);
             p.setPen(QPen(ink, 1.5));
             p.drawLine(QPointF(4, 11.5), QPointF(12, 11.5));
             p.setPen(QPen(sun, 2.5, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(6, 10), QPointF(11, 6));
         }},
        {"img/tab_task.png", 20,
         [](QPainter &p) {
             frame(p, QRectF(1.5, 2.5, 17, 15), paper);
             p.setPen(QPen(sky, 2));
             for (int y : {6, 10, 14})
                 p.drawLine(QPointF(4, y), QPointF(16, y));
         }},
        {"img/tab_favorits.png", 20,
         [](QPainter &p) {
             QPolygonF star;
             for (int i = 0; i < 10; ++i) {
                 // Even points are the star's tips at radius 8.5, odd ones the notches at 3.5.
                 const qreal r = i % 2 ? 3.5 : 8.5;
                 // Ten steps of 36 degrees go once round, and the quarter turn taken off puts
                 // point 0 straight up, at (10, 2).
                 const qreal a = M_PI / 5 * i - M_PI / 2;
                 star << QPointF(10 + r * std::cos(a), 10.5 + r * std::sin(a));
             }
             p.setPen(QPen(ink, 1));
             p.setBrush(sun);
             p.drawPolygon(star);
         }},
        {"img/desktop.png", 16,
         [](QPainter &p) {
             frame(p, QRectF(1.5, 2.5, 13, 9), sky);
             p.setPen(QPen(ink, 1.5));
             p.drawLine(QPointF(8, 12), QPointF(8, 14));
             p.drawLine(QPointF(5, 14.5), QPointF(11, 14.5));
         }},
        {"img/run_app.png", 16,
         [](QPainter &p) {
             p.setPen(QPen(ink, 1));
             p.setBrush(leaf);
             p.drawPolygon(QPolygonF({QPointF(4, 2.5), QPointF(13.5, 8), QPointF(4, 13.5)}));
         }},
    };
    for (const auto &icon : icons) {
        if (!save(QLatin1String(icon.name), icon.size, icon.size, icon.draw))
            return false;
    }
    return true;
}

// The && chain draws the pictures in order and skips the rest after the first failure.
bool drawPanel()
{
    // These two only size the canvases. The drawings repeat 38 and 48 as plain numbers, so a
    // change here has to be made there as well.
    const int barHeight = 38; // the full CPU bar
    const int barWidth = 48;  // the memory and swap bars
    return save("panel/cpu.png", 40, 40,
                [](QPainter &p) {
                    frame(p, QRectF(7.5, 7.5, 25, 25), ink);
                    p.setPen(QPen(ink, 2));
                    for (int i = 0; i < 4; ++i) {
                        // Pins sit at 12, 17.5, 23 and 28.5 along each side. Each is 5 long and
                        // stops at the outer edge of the chip's border, 7 or 33.
                        const qreal at = 12 + i * 5.5;
                        p.drawLine(QPointF(at, 2), QPointF(at, 7));
                        p.drawLine(QPointF(at, 33), QPointF(at, 38));
                        p.drawLine(QPointF(2, at), QPointF(7, at));
                        p.drawLine(QPointF(33, at), QPointF(38, at));
                    }
                    frame(p, QRectF(13.5, 13.5, 13, 13), sky);
                }) &&
           save("panel/progressv.png", 5, barHeight,
                [](QPainter &p) {
                    // Position 0 is the top of the bar, so ember marks the high end and leaf the
                    // low one, with sun at the middle, y 19.
                    QLinearGradient g(0, 0, 0, 38);
                    g.setColorAt(0, ember);
                    g.setColorAt(0.5, sun);
                    g.setColorAt(1, leaf);
                    p.fillRect(QRect(0, 0, 5, 38), g);
                }) &&
           save("panel/noprogressv.png", 5, barHeight,
                [](QPainter &p) { p.fillRect(QRect(0, 0, 5, 38), QColor(210, 212, 216)); }) &&
           save("panel/ram.png", 48, 14,
                [](QPainter &p) {
                    frame(p, QRectF(4.5, 2.5, 39, 9), leaf);
                    p.setPen(QPen(ink, 1));
                    // Gives six legs, at x 9, 15, 21, 27, 33 and 39; they start at y 12, where the
                    // frame's border ends.
                    for (int x = 9; x < 44; x += 6)
                        p.drawLine(QPointF(x, 12), QPointF(x, 14));
                }) &&
           save("panel/swap.png", 50, 18,
                [](QPainter &p) {
                    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
                    // Two arrows with half a head each: the upper one points right, the lower one
                    // left.
                    p.drawLine(QPointF(10, 6), QPointF(40, 6));
                    p.drawLine(QPointF(35, 2), QPointF(40, 6));
                    p.drawLine(QPointF(10, 12), QPointF(40, 12));
                    p.drawLine(QPointF(10, 12), QPointF(15, 16));
                }) &&
           save("panel/noprogress.png", barWidth, 4,
                [](QPainter &p) { p.fillRect(QRect(0, 0, 48, 4), QColor(210, 212, 216)); }) &&
           save("panel/progress.png", barWidth, 4,
                [](QPainter &p) { p.fillRect(QRect(0, 0, 48, 4), sky); });
}
} // namespace

int main(int argc, char **argv)
{
    // Built before the argument count is tested, because Qt takes its own options, such as
    // -platform, out of argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    target = QString::fromLocal8Bit(argv[1]);
    // Exit status 1 means a picture could not be written, 2 a wrong call.
    const bool drawn = drawIcons() && drawPanel() &&
                       save("Kestrel.png", 64, 64, [](QPainter &p) { bird(p, 64, sky); });
    return drawn ? 0 : 1;
}
