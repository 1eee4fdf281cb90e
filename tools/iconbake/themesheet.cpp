// themesheet PNG: every theme picture on one sheet, one row per name: the name, the picture at
// its own size on the backgrounds it meets on the handset (content, highlight bar, title bar),
// then four times enlarged, pixel for pixel.
#include "look/res_icon_reader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace
{

const int rowHeight = 4 * 24 + 8;
const int nameWidth = 240;
const int swatch = 30;
const QColor backgrounds[] = {QColor("#ffffff"), QColor("#f4f6f7"), QColor("#1f78c8"),
                              QColor("#2d3a44")};

void drawRow(QPainter &painter, int top, const QString &name, const QPixmap &picture)
{
    painter.setPen(Qt::black);
    painter.drawText(
        QRect(6, top, nameWidth, rowHeight), Qt::AlignVCenter,
        QStringLiteral("%1  %2x%3").arg(name).arg(picture.width()).arg(picture.height()));
    int x = nameWidth;
    for (const QColor &background : backgrounds) {
        painter.fillRect(x, top + (rowHeight - swatch) / 2, swatch, swatch, background);
        painter.drawPixmap(x + (swatch - picture.width()) / 2,
                           top + (rowHeight - picture.height()) / 2, picture);
        x += swatch + 4;
    }
    const QSize big = picture.size() * 4;
    x += 8;
    for (const QColor &background : {backgrounds[0], backgrounds[2]}) {
        painter.fillRect(x, top + (rowHeight - big.height()) / 2, big.width(), big.height(),
                         background);
        painter.drawPixmap(QRect(QPoint(x, top + (rowHeight - big.height()) / 2), big), picture);
        x += big.width() + 8;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: themesheet PNG\n";
        return 2;
    }
    const QStringList names = RES_ICON_Reader::iconNames();
    QImage sheet(nameWidth + 4 * (swatch + 4) + 8 + 2 * (4 * 24 + 8), rowHeight * names.size(),
                 QImage::Format_RGB32);
    sheet.fill(QColor("#f7f7f7"));
    QPainter painter(&sheet);
    RES_ICON_Reader reader;
    for (int i = 0; i < names.size(); ++i)
        drawRow(painter, i * rowHeight, names.at(i), reader.getIcon(names.at(i), true));
    painter.end();
    return sheet.save(app.arguments().at(1)) ? 0 : 1;
}
