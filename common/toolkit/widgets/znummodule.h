#pragma once

#include <QWidget>

// The number of a number picker, shown in large digits between a minimum and a maximum. Up and
// Down step it by one; digit keys type a number, which counts once typed in full (as many
// digits as the module shows) or when the picker is closed, held within the limits.
class ZNumModule : public QWidget
{
    Q_OBJECT
public:
    explicit ZNumModule(int digits, QWidget *parent = nullptr);

    int getValue() const;
    void setValue(int value);
    int getMinValue() const { return minimum; }
    int getMaxValue() const { return maximum; }
    // Limits that leave the value outside move it to the nearest one.
    void setMinValue(int value);
    void setMaxValue(int value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commitTyped();

    int digits;
    int minimum = 0;
    int maximum;
    int value = 0;
    QString typed;
};
