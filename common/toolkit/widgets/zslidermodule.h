#pragma once

#include <QWidget>

// A horizontal slider from a minimum to a maximum in steps; Left and Right move it one step.
// valueChanged(int) reports the moves the user makes, not the positions a program sets with
// setValue, so a program may show a value the slider cannot reach until the user moves it.
class ZSliderModule : public QWidget
{
    Q_OBJECT
public:
    // indicator 0 shows the bare slider; any other value writes the value beside it.
    // widgetClass names one of the handset's slider skins; one look serves them all.
    ZSliderModule(int minValue, int maxValue, int step, int value, int indicator,
                  QWidget *parent = nullptr, const char *name = nullptr, int widgetClass = 0);

    int value() const { return current; }
    // Moves the slider to value, held within the range; emits nothing.
    void setValue(int value);
    int minValue() const { return minimum; }
    int maxValue() const { return maximum; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int minimum;
    int maximum;
    int step;
    int current;
    bool showValue;
};
