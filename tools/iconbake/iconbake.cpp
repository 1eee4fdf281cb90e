// iconbake SVG SIZE PNG: renders a theme picture to a SIZE by SIZE PNG at build time, so that
// the programs carry plain pictures and need no SVG support when they run.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    bool sizeOk = false;
    const int size = args.size() == 4 ? args.at(2).toInt(&sizeOk) : 0;
    if (!sizeOk || size <= 0) {
        err << "usage: iconbake SVG SIZE PNG\n";
        return 2;
    }
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid()) {
        err << "iconbake: cannot read " << args.at(1) << "\n";
        return 1;
    }
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    svg.render(&painter);
    painter.end();
    if (!picture.save(args.at(3), "PNG")) {
        err << "iconbake: cannot write " << args.at(3) << "\n";
        return 1;
    }
    return 0;
}
