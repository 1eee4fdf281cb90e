#pragma once

#include <QPixmap>
#include <QWidget>

// A picture on a panel, at its natural size unless a fixed width or height is given; then the
// picture's top left part of that size shows, so a narrowed picture serves as a bar.
class ZImage : public QWidget
{
    Q_OBJECT
public:
    explicit ZImage(QWidget *parent = nullptr, const char *name = nullptr, int flags = 0);

    const QPixmap &pixmap() const { return picture; }
    void setPixmap(const QPixmap &pixmap);

    QSize sizeHint() const override { return picture.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture;
};
