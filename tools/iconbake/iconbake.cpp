// iconbake SVG SIZE PNG: renders a drawing to a PNG at build time, SIZE by SIZE pixels or, with
// SIZE written WxH, W by H, so that the programs carry plain pictures and need no SVG support
// when they run.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace
{
// "N" or "WxH"; an empty size when it is neither.
QSize pictureSize(const QString &text)
{
    const QStringList sides = text.split(QLatin1Char('x'));
    if (sides.size() > 2)
        return {};
    bool widthOk = false, heightOk = false;
    const int width = sides.first().toInt(&widthOk);
    const int height = sides.last().toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0)
        return {};
    return {width, height};
}
} // namespace

int main(int argc, char **argv)
{
    // Drawings may hold text, which needs the font database of a GUI application; the build has
    // no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nor, run by a build, a runtime folder, which Qt asks for at start: a private one for the
    // run, removed at its end.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.emplace().isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const QSize size = args.size() == 4 ? pictureSize(args.at(2)) : QSize();
    if (size.isEmpty()) {
        err << "usage: iconbake SVG SIZE|WxH PNG\n";
        return 2;
    }
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid()) {
        err << "iconbake: cannot read " << args.at(1) << "\n";
        return 1;
    }
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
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
