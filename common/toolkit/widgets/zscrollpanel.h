#pragma once

#include <QScrollArea>

// A panel whose children sit at the x, y given to addChild; when they reach below the panel it
// scrolls with Up and Down, and a slim bar at its right edge shows where the view is. Widgets
// made with the panel as parent but not added stay where their geometry puts them, over the
// content.
class ZScrollPanel : public QScrollArea
{
    Q_OBJECT
public:
    // flags and widgetClass are the handset's widget flags and panel skin; one look serves all.
    explicit ZScrollPanel(QWidget *parent = nullptr, const char *name = nullptr, int flags = 0,
                          int widgetClass = 0);

    // Places child at x, y of the content, above the children added before it.
    void addChild(QWidget *child, int x, int y);
    // The height the content needs when the panel is width wide.
    int contentHeightFor(int width) const;

protected:
    // The widget the children live in.
    QWidget *canvas() const { return content; }
    // Scrolls by one step up (-1) or down (1); false when the view is already at that end.
    bool scrollStep(int direction);

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitCanvas();

    QWidget *content;
    QWidget *indicator;
};
