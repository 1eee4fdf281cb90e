#pragma once

#include <QStringList>
#include <QWidget>

// A page of text for a scroll panel: wrapped at its width once, and only the lines in view
// painted, so that scrolling a long document stays quick (a label lays out its whole text on
// every paint).
class TextPage : public QWidget
{
    Q_OBJECT
public:
    explicit TextPage(const QString &text, Qt::Alignment alignment, QWidget *parent = nullptr);

    QString text() const { return pageText; }
    // The distance from one line to the next.
    int lineHeight() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const QStringList &linesFor(int width) const;

    QString pageText;
    Qt::Alignment alignment;
    mutable int wrappedWidth = -1;
    mutable QStringList wrapped;
};
