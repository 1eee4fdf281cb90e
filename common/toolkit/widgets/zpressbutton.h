#pragma once

#include <QAbstractButton>

// A form row with a title at the left and a button holding the value text at the right; the
// select key (and a click) emits clicked().
class ZPressButton : public QAbstractButton
{
    Q_OBJECT
public:
    // widgetClass names one of the handset's button skins; one look serves them all.
    explicit ZPressButton(QWidget *parent = nullptr, const char *name = nullptr,
                          int widgetClass = 0);

    QString title() const { return titleText; }
    void setTitle(const QString &title);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString titleText;
};
