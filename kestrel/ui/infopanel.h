#pragma once

#include "model/loadmonitor.h"
#include "ui/figurelabel.h"
#include "widgets/zscrollpanel.h"

class ZImage;
class ZSettings;

// The narrow panel beside the process list: CPU clock and load with a vertical bar, free
// memory and free swap with their bars. Memory figures are taken once, at setMemInfo().
// Each figure stays on one line inside the room its place leaves it, up to the next picture
// or text below and the panel's right edge: a figure too wide or too tall for that room at the
// panel font size of the settings is shown in the largest smaller size that fits.
class InfoPanel : public ZScrollPanel
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 55;

    explicit InfoPanel(const ZSettings &settings);

    // Memory and swap figures and bars.
    void setMemInfo();
    // CPU clock, load and bar.
    void updateCpu();
    // The panel font size of the settings and, with userFont, their colour on the four texts.
    void applyFont();

    // What the figures and pictures need; a scroll area's own hint measures a font for it.
    QSize sizeHint() const override;

    FigureLabel *clockLabel;
    FigureLabel *cpuLabel;
    FigureLabel *ramLabel;
    FigureLabel *swapLabel;
    ZImage *cpuBar;
    ZImage *ramBar;
    ZImage *swapBar;

private:
    ZImage *addPicture(const QPixmap &picture, int x, int y);
    FigureLabel *addText(int x, int y, int roomHeight);
    // Shows text in label in the largest size, up to the settings' one, that fits its room.
    void showFigure(FigureLabel *label, const QString &text);

    const ZSettings &settings;
    // Resized from the lists' font, which the first screen loads anyway.
    ResizedFaces faces;
    CpuLoadSampler sampler;
};
