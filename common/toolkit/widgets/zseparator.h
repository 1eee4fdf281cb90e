#pragma once

#include <QWidget>

// A thin horizontal line between groups of a form or panel: as long as given, or across the
// form it is added to.
class ZSeparator : public QWidget
{
    Q_OBJECT
public:
    // flags and widgetClass are the handset's widget flags and separator skin; one look serves all.
    explicit ZSeparator(QWidget *parent = nullptr, const char *name = nullptr, int flags = 0,
                        int widgetClass = 0);

    void setLength(int pixels);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
