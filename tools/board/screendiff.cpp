// screendiff A B: the share of pixels (0 to 1) in which two screen pictures of the same size
// differ visibly, printed with three decimals; 1 when their sizes differ. Anti-aliased glyph
// edges may differ slightly between two displays; a pixel counts only when a colour channel
// differs by more than a quarter of its range.
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int visibleStep = 64;

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > visibleStep ||
           std::abs(qGreen(a) - qGreen(b)) > visibleStep ||
           std::abs(qBlue(a) - qBlue(b)) > visibleStep;
}

double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += differs(lineA[x], lineB[x]);
    }
    return double(differing) / (qint64(a.width()) * a.height());
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: screendiff A B\n";
        return 2;
    }
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i + 1]);
        if (!pictures[i].load(path)) {
            err << "screendiff: cannot read a picture from " << path << '\n';
            return 2;
        }
        pictures[i] = pictures[i].convertToFormat(QImage::Format_RGB32);
    }
    std::printf("%.3f\n", differingShare(pictures[0], pictures[1]));
    return 0;
}
