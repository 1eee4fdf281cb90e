#include "ui/infopanel.h"

#include "core/trace.h"
#include "core/zsettings.h"
#include "look/ownpicture.h"
#include "ui/figurelabel.h"
#include "ui/taskrows.h"
#include "widgets/zimage.h"

InfoPanel::InfoPanel(const ZSettings &settings)
    : ZScrollPanel(nullptr, nullptr, 0, 63), settings(settings), faces(listFont(settings))
{
    setFixedWidth(panelWidth);
    const auto picture = [&settings](const char *path) {
        return ownPicture(settings.appDir + QLatin1String(path));
    };
    // The memory and swap bars are drawn from the same two pictures, read once.
    const QPixmap emptyBar = picture("/panel/noprogress.png");
    const QPixmap fullBar = picture("/panel/progress.png");
    addPicture(picture("/panel/cpu.png"), 5, 3);
    // Each text's room reaches down to the next child below it.
    clockLabel = addText(0, 45, 60 - 45);
    cpuLabel = addText(0, 60, 79 - 60);
    addPicture(picture("/panel/progressv.png"), 49, 3)->setFixedHeight(LoadPanel::cpuBarHeight);
    cpuBar = addPicture(picture("/panel/noprogressv.png"), 49, 3);
    cpuBar->setFixedHeight(1);
    addPicture(picture("/panel/ram.png"), 3, 79);
    ramLabel = addText(2, 94, 110 - 94);
    addPicture(emptyBar, 4, 110);
    ramBar = addPicture(fullBar, 4, 110);
    ramBar->setFixedWidth(1);
    addPicture(picture("/panel/swap.png"), 2, 115);
    swapLabel = addText(0, 135, 153 - 135);
    addPicture(emptyBar, 4, 153);
    swapBar = addPicture(fullBar, 4, 153);
    swapBar->setFixedWidth(1);
    applyFont();
}

QSize InfoPanel::sizeHint() const
{
    return {panelWidth, contentHeightFor(panelWidth)};
}

ZImage *InfoPanel::addPicture(const QPixmap &picture, int x, int y)
{
    auto *image = new ZImage(this);
    image->setPixmap(picture);
    image->setFixedSize(image->sizeHint());
    addChild(image, x, y);
    return image;
}

FigureLabel *InfoPanel::addText(int x, int y, int roomHeight)
{
    // Never past the panel's right edge, where the text would be cut.
    auto *label = new FigureLabel(faces, panelWidth - x, roomHeight, this);
    addChild(label, x, y);
    return label;
}

void InfoPanel::showFigure(FigureLabel *label, const QString &text)
{
    label->setText(text, settings.panelFontSize);
}

void InfoPanel::applyFont()
{
    for (FigureLabel *label : {clockLabel, cpuLabel, ramLabel, swapLabel}) {
        showFigure(label, label->text());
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
    showFigure(ramLabel, freeMemoryText(memory));
    ramBar->setFixedWidth(memoryBarWidth(memory));
    showFigure(swapLabel, freeSwapText(memory));
    swapBar->setFixedWidth(swapBarWidth(memory));
    traceLine(QStringLiteral("setMemInfo end"));
}

void InfoPanel::updateCpu()
{
    showFigure(clockLabel, clockText(readCpuClock()));
    const int load = sampler.readCpuLoad();
    showFigure(cpuLabel, cpuLoadText(load));
    cpuBar->setFixedHeight(cpuCoverHeight(load));
}
