#pragma once

#include "menuconf.h"
#include "widgets/zkbmainwidget.h"

#include <QImage>

class QKeyEvent;
class QPaintEvent;
class QPainter;

// The power menu's one window: the menu picture with a highlight on one of three actions or
// on the cancel field. A press shows the power-off picture, runs the action's script from the
// working directory and ends the program; cancel ends it without running anything.
class MyZKbMain : public ZKbMainWidget
{
    Q_OBJECT
public:
    MyZKbMain();

    MenuConf conf;
    int selection = 1;        // highlighted action 0 to 2; 3 to 5 once it is pressed
    bool onCancelRow = false; // the highlight is on the cancel field
    bool cancelPressed = false;
    bool powerOffShown = false; // the power-off picture has replaced the menu
    QImage background;          // the picture being shown

private Q_SLOTS:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void slotTimeout();

private:
    bool pressed() const { return selection > 2 || cancelPressed; }
    void press();
    void paintMenu(QPainter &window);

    bool send_cmd_now = false; // the next slotTimeout runs the script
};
