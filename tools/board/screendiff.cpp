// screendiff [--live X,Y,W,H]... [--marked OUT] A B: the number of pixels in which two screen
// pictures differ visibly, outside the live rectangles (where a screen shows what changes by
// itself: a clock, load figures); when their sizes differ, every pixel of the larger counts.
// Anti-aliased glyph edges may differ slightly between two displays: a pixel counts only when
// a colour channel differs by more than a quarter of its range. --marked writes B with the
// differing pixels in magenta and the live rectangles outlined, for a person to look at.
// Exit status 2 when a picture cannot be read or an argument is wrong, so that a caller never
// takes a failure for a figure.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace
{
constexpr int visibleStep = 64;

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > visibleStep ||
           std::abs(qGreen(a) - qGreen(b)) > visibleStep ||
           std::abs(qBlue(a) - qBlue(b)) > visibleStep;
}

std::optional<QRect> parseRect(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d+),(\\d+),(\\d+),(\\d+)$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
}

bool isLive(const QList<QRect> &live, int x, int y)
{
    for (const QRect &rect : live) {
        if (rect.contains(x, y))
            return true;
    }
    return false;
}

qint64 differingPixels(const QImage &a, const QImage &b, const QList<QRect> &live, QImage *marked)
{
    if (a.size() != b.size())
        return qMax(qint64(a.width()) * a.height(), qint64(b.width()) * b.height());
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (!differs(lineA[x], lineB[x]) || isLive(live, x, y))
                continue;
            ++differing;
            if (marked)
                marked->setPixel(x, y, qRgb(255, 0, 255));
        }
    }
    return differing;
}

void outline(QImage &marked, const QList<QRect> &live)
{
    QPainter painter(&marked);
    painter.setPen(QColor(0, 200, 255));
    for (const QRect &rect : live)
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList arguments = app.arguments().mid(1);
    QList<QRect> live;
    QString markedPath;
    while (arguments.size() > 2 && arguments.first().startsWith(QLatin1String("--"))) {
        const QString option = arguments.takeFirst();
        const QString value = arguments.takeFirst();
        const std::optional<QRect> rect = parseRect(value);
        if (option == QLatin1String("--live") && rect) {
            live << *rect;
        } else if (option == QLatin1String("--marked")) {
            markedPath = value;
        } else {
            err << "screendiff: cannot take " << option << ' ' << value << '\n';
            return 2;
        }
    }
    if (arguments.size() != 2) {
        err << "usage: screendiff [--live X,Y,W,H]... [--marked OUT] A B\n";
        return 2;
    }
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        if (!pictures[i].load(arguments[i])) {
            err << "screendiff: cannot read a picture from " << arguments[i] << '\n';
            return 2;
        }
        pictures[i] = pictures[i].convertToFormat(QImage::Format_RGB32);
    }
    QImage marked = pictures[1];
    const qint64 differing =
        differingPixels(pictures[0], pictures[1], live, markedPath.isEmpty() ? nullptr : &marked);
    if (!markedPath.isEmpty()) {
        outline(marked, live);
        if (!marked.save(markedPath)) {
            err << "screendiff: cannot write " << markedPath << '\n';
            return 2;
        }
    }
    std::printf("%lld\n", static_cast<long long>(differing));
    return 0;
}
