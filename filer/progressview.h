#pragma once

#include <QWidget>

// How far a command has come, in its waiting pop-up: a line of text ("3.2 of 80 MB") over a
// bar filled as far.
class ProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressView(QWidget *parent = nullptr);

    void setProgress(qint64 done, qint64 total, const QString &text);
    QString text() const { return shownText; }
    // How far the bar is filled, 0 to 1000.
    int permille() const { return filled; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString shownText;
    int filled = 0;
};
