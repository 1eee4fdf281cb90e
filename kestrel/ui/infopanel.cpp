#include "infopanel.h"

#include "trace.h"
#include "zimage.h"
#include "zlabel.h"
#include "zsettings.h"

#include <QApplication>

InfoPanel::InfoPanel(const ZSettings &settings)
    : ZScrollPanel(nullptr, nullptr, 0, 63), settings(settings)
{
    setFixedWidth(panelWidth);
    addPicture("/panel/cpu.png", 5, 3);
    clockLabel = addText(0, 45);
    cpuLabel = addText(0, 60);
    addPicture("/panel/progressv.png", 49, 3)->setFixedHeight(LoadPanel::cpuBarHeight);
    cpuBar = addPicture("/panel/noprogressv.png", 49, 3);
    cpuBar->setFixedHeight(1);
    addPicture("/panel/ram.png", 3, 79);
    ramLabel = addText(2, 94);
    addPicture("/panel/noprogress.png", 4, 110);
    ramBar = addPicture("/panel/progress.png", 4, 110);
    ramBar->setFixedWidth(1);
    addPicture("/panel/swap.png", 2, 115);
    swapLabel = addText(0, 135);
    addPicture("/panel/noprogress.png", 4, 153);
    swapBar = addPicture("/panel/progress.png", 4, 153);
    swapBar->setFixedWidth(1);
    applyFont();
}

ZImage *InfoPanel::addPicture(const char *path, int x, int y)
{
    auto *image = new ZImage(this);
    image->setPixmap(QPixmap(settings.appDir + QLatin1String(path)));
    image->setFixedSize(image->sizeHint());
    addChild(image, x, y);
    return image;
}

ZLabel *InfoPanel::addText(int x, int y)
{
    auto *label = new ZLabel(this, "ZLabel", 0, 87);
    label->setFixedWidth(panelWidth);
    addChild(label, x, y);
    return label;
}

void InfoPanel::applyFont()
{
    QFont font = QApplication::font();
    font.setPointSize(settings.panelFontSize);
    for (ZLabel *label : {clockLabel, cpuLabel, ramLabel, swapLabel}) {
        label->setFont(font);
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
    ramLabel->setText(freeMemoryText(memory));
    ramBar->setFixedWidth(memoryBarWidth(memory));
    swapLabel->setText(freeSwapText(memory));
    swapBar->setFixedWidth(swapBarWidth(memory));
    traceLine(QStringLiteral("setMemInfo end"));
}

void InfoPanel::updateCpu()
{
    clockLabel->setText(clockText(readCpuClock()));
    const int load = sampler.readCpuLoad();
    cpuLabel->setText(cpuLoadText(load));
    cpuBar->setFixedHeight(cpuCoverHeight(load));
}
