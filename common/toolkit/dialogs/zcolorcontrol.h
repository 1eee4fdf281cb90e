#pragma once

#include <QColor>
#include <QWidget>

// A form row that shows a colour beside its caption; the select key opens a pop-up with a
// slider for each of red, green and blue, whose OK takes the new colour.
class ZColorControl : public QWidget
{
    Q_OBJECT
public:
    // titlePosition 0 puts a title on a line of its own above the row, 1 at the row's left; an
    // empty title takes no room. flags and widgetClass are the handset's; one look serves all.
    explicit ZColorControl(const QColor &color, const QString &title = QString(),
                           int titlePosition = 0, QWidget *parent = nullptr,
                           const char *name = nullptr, int flags = 0, int widgetClass = 0);

    QColor getColor() const { return colour; }
    void setColor(const QColor &color);
    QString caption() const { return captionText; }
    void setCaption(const QString &caption);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void edit();
    int titleLineHeight() const;

    QColor colour;
    QString titleText;
    int titlePosition;
    QString captionText;
};
