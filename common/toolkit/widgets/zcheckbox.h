#pragma once

#include <QAbstractButton>

// A form row with a check box cell and its text; the select key (and a click) toggles it.
class ZCheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ZCheckBox(const QString &text, QWidget *parent = nullptr, const char *name = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
