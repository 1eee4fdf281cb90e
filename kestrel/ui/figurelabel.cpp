#include "ui/figurelabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace
{
int lineHeight(const QRawFont &face)
{
    return qRound(face.ascent()) + qRound(face.descent());
}

// Text laid out on one line in face, as QPainter lays out a single line of text.
struct OneLine {
    // font is the face's own, already loaded: the layout asks it for a few measures.
    OneLine(const QString &text, const QRawFont &face, const QFont &font) : layout(text, font)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.setRawFont(face);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(0x01000000);
        layout.endLayout();
    }
    qreal width() const { return line.isValid() ? line.horizontalAdvance() : 0; }

    QTextLayout layout;
    QTextLine line;
};
} // namespace

ResizedFaces::ResizedFaces(const QFont &font) : source(font), base(QRawFont::fromFont(font)) {}

QRawFont ResizedFaces::at(int pixelSize)
{
    auto it = sizes.find(pixelSize);
    if (it == sizes.end()) {
        QRawFont face = base;
        if (face.isValid())
            face.setPixelSize(pixelSize);
        it = sizes.emplace(pixelSize, face).first;
    }
    return it->second;
}

FigureLabel::FigureLabel(ResizedFaces &faces, int width, int roomHeight, QWidget *parent)
    : QWidget(parent), faces(faces), roomHeight(roomHeight)
{
    setFixedWidth(width);
}

QFont FigureLabel::shownFont() const
{
    return fontAt(points);
}

QRawFont FigureLabel::faceAt(int pointSize)
{
    // Scalable faces are set at whole pixels.
    return faces.at(qRound(pointSize * logicalDpiY() / 72.0));
}

QFont FigureLabel::fontAt(int pointSize) const
{
    QFont font = faces.font();
    font.setPointSize(pointSize);
    return font;
}

bool FigureLabel::fits(int pointSize)
{
    const QRawFont face = faceAt(pointSize);
    if (!face.isValid()) {
        const QFontMetrics metrics(fontAt(pointSize));
        return metrics.height() <= roomHeight && metrics.horizontalAdvance(shown) <= width();
    }
    return lineHeight(face) <= roomHeight &&
           qRound(OneLine(shown, face, faces.font()).width()) <= width();
}

void FigureLabel::setText(const QString &text, int largestPointSize)
{
    shown = text;
    points = 1;
    for (int size = largestPointSize; size > 1; --size) {
        if (fits(size)) {
            points = size;
            break;
        }
    }
    face = faceAt(points);
    setFixedHeight(face.isValid() ? lineHeight(face) : QFontMetrics(shownFont()).height());
    update();
}

void FigureLabel::paintEvent(QPaintEvent *)
{
    if (shown.isEmpty())
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    if (!face.isValid()) {
        p.setFont(shownFont());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
        return;
    }
    // Placed as QPainter places a centred line, to the same pixels.
    const OneLine text(shown, face, faces.font());
    const qreal height = text.line.ascent() + text.line.descent();
    text.line.draw(&p, QPointF((width() - text.width()) / 2, (this->height() - height) / 2));
}
