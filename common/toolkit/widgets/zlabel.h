#pragma once

#include <QStringList>
#include <QWidget>

// A text on a form or panel. Long lines wrap at the label's width (inside a word when a word
// alone is wider), line breaks in the text are kept, and the label's height always follows its
// text so that nothing is cut. With auto-resize the width follows the text too, up to the
// preferred width when one is set. The text colour is the palette's WindowText.
class ZLabel : public QWidget
{
    Q_OBJECT
public:
    // flags and widgetClass are the handset's widget flags and label skin; one look serves all.
    explicit ZLabel(QWidget *parent = nullptr, const char *name = nullptr, int flags = 0,
                    int widgetClass = 0);
    explicit ZLabel(const QString &text, QWidget *parent = nullptr, const char *name = nullptr,
                    int flags = 0, int widgetClass = 0);

    QString text() const { return labelText; }
    void setText(const QString &text);
    // The lines the label shows at its present width.
    QStringList shownLines() const;

    Qt::Alignment alignment() const { return align; }
    void setAlignment(Qt::Alignment alignment);

    bool autoResize() const { return autoResizing; }
    void setAutoResize(bool on);
    // The width an auto-resizing label wraps at; 0 (the default) never wraps it.
    void setPreferredWidth(int width);
    // The distance in pixels from one text line to the next; never less than the font's own.
    void setLeading(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int lineHeight() const;
    int naturalWidth() const;
    // The text broken into the lines shown at width.
    QStringList linesFor(int width) const;
    void refit();
    bool inLayout() const;

    QString labelText;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool autoResizing = false;
    int preferredWidth = 0;
    int leading = 0;
};
