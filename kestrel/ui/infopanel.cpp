#include "ui/infopanel.h"

#include "core/trace.h"
#include "core/zsettings.h"
#include "look/ownpicture.h"
#include "widgets/zimage.h"
#include "widgets/zlabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRawFont>

#include <optional>

namespace
{
const char roomProperty[] = "roomHeight";

bool fits(const QFontMetrics &metrics, const QString &text, const QSize &room)
{
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

// Whether text fits room in face at pixelSize. Each size of a QFont costs a font engine of its
// own, with a font configuration lookup each (milliseconds at start); a raw font resized from
// the one already loaded shares its face and rendering options and gives the same metrics.
// A glyph the face lacks comes from a fallback font: that text is measured as a QFont.
std::optional<bool> rawFits(QRawFont face, int pixelSize, const QString &text, const QSize &room)
{
    face.setPixelSize(pixelSize);
    if (qRound(face.ascent()) + qRound(face.descent()) > room.height())
        return false;
    const QList<quint32> glyphs = face.glyphIndexesForString(text);
    if (glyphs.contains(0u))
        return std::nullopt;
    qreal width = 0;
    for (const QPointF &advance : face.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances))
        width += advance.x();
    return qRound(width) <= room.width();
}

// The largest application font of at most largest points in which text fits room on one line,
// sizes tried on the loaded face first and confirmed in the font itself, so that it fits as
// shown.
QFont fittingFont(const QString &text, const QSize &room, int largest, int dpi)
{
    QFont font = QApplication::font();
    const QRawFont face = QRawFont::fromFont(font);
    for (int size = largest; size > 1; --size) {
        font.setPointSize(size);
        // Scalable faces are set at whole pixels.
        const std::optional<bool> estimate =
            face.isValid() ? rawFits(face, qRound(size * dpi / 72.0), text, room) : std::nullopt;
        if (estimate == false)
            continue;
        if (fits(QFontMetrics(font), text, room))
            return font;
    }
    font.setPointSize(1);
    return font;
}

// The room of a text: the width it is given, the height up to what lies below it.
QSize roomOf(const ZLabel *label)
{
    return {label->width(), label->property(roomProperty).toInt()};
}
} // namespace

InfoPanel::InfoPanel(const ZSettings &settings)
    : ZScrollPanel(nullptr, nullptr, 0, 63), settings(settings)
{
    setFixedWidth(panelWidth);
    addPicture("/panel/cpu.png", 5, 3);
    // Each text's room reaches down to the next child below it.
    clockLabel = addText(0, 45, 60 - 45);
    cpuLabel = addText(0, 60, 79 - 60);
    addPicture("/panel/progressv.png", 49, 3)->setFixedHeight(LoadPanel::cpuBarHeight);
    cpuBar = addPicture("/panel/noprogressv.png", 49, 3);
    cpuBar->setFixedHeight(1);
    addPicture("/panel/ram.png", 3, 79);
    ramLabel = addText(2, 94, 110 - 94);
    addPicture("/panel/noprogress.png", 4, 110);
    ramBar = addPicture("/panel/progress.png", 4, 110);
    ramBar->setFixedWidth(1);
    addPicture("/panel/swap.png", 2, 115);
    swapLabel = addText(0, 135, 153 - 135);
    addPicture("/panel/noprogress.png", 4, 153);
    swapBar = addPicture("/panel/progress.png", 4, 153);
    swapBar->setFixedWidth(1);
    applyFont();
}

ZImage *InfoPanel::addPicture(const char *path, int x, int y)
{
    auto *image = new ZImage(this);
    image->setPixmap(ownPicture(settings.appDir + QLatin1String(path)));
    image->setFixedSize(image->sizeHint());
    addChild(image, x, y);
    return image;
}

ZLabel *InfoPanel::addText(int x, int y, int roomHeight)
{
    auto *label = new ZLabel(this, "ZLabel", 0, 87);
    // Never past the panel's right edge, where the text would be cut.
    label->setFixedWidth(panelWidth - x);
    label->setProperty(roomProperty, roomHeight);
    addChild(label, x, y);
    return label;
}

void InfoPanel::showFitted(ZLabel *label, const QString &text)
{
    label->setFont(fittingFont(text, roomOf(label), settings.panelFontSize, label->logicalDpiY()));
    label->setText(text);
}

void InfoPanel::applyFont()
{
    for (ZLabel *label : {clockLabel, cpuLabel, ramLabel, swapLabel}) {
        showFitted(label, label->text());
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        if (settings.userFont) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, settings.panelColor);
            label->setPalette(palette);
        }
    }
}

void InfoPanel::setMemInfo()
{
    traceLine(QStringLiteral("setMemInfo"));
    traceLine(QStringLiteral("get data"));
    const MemInfo memory = readMemInfo();
    traceLine(QStringLiteral("set data"));
    showFitted(ramLabel, freeMemoryText(memory));
    ramBar->setFixedWidth(memoryBarWidth(memory));
    showFitted(swapLabel, freeSwapText(memory));
    swapBar->setFixedWidth(swapBarWidth(memory));
    traceLine(QStringLiteral("setMemInfo end"));
}

void InfoPanel::updateCpu()
{
    showFitted(clockLabel, clockText(readCpuClock()));
    const int load = sampler.readCpuLoad();
    showFitted(cpuLabel, cpuLoadText(load));
    cpuBar->setFixedHeight(cpuCoverHeight(load));
}
