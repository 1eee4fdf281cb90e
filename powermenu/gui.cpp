#include "gui.h"

#include "application/childrun.h"
#include "application/zapplication.h"
#include "look/picturefile.h"
#include "menupaint.h"
#include "platform/handsetkeys.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace
{

// The scripts of actions 0, 1 and 2, run through the shell from the working directory.
const char *const actionScripts[] = {"./item0.sh", "./item1.sh", "./item2.sh"};

constexpr int pressedStepMs = 50;   // pressed highlight, then the power-off picture
constexpr int powerOffStepMs = 100; // power-off picture, then the script

} // namespace

MyZKbMain::MyZKbMain() : ZKbMainWidget(3, nullptr, "ZMainWidget")
{
    conf = ini_soft();
    background = imageFile(QStringLiteral("vellum.png"));
    setMainWidgetTitle(QStringLiteral("shut_down"));
    setFullScreenMode(true, true);
    // Every paint covers the whole window, so it is not erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MyZKbMain::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // Once a field is pressed the window only carries it out: the script that runs is the
    // pressed field's, and it runs once.
    if (pressed())
        return;
    switch (event->key()) {
    case Qt::Key_2:
    case HandsetKey::Up:
        onCancelRow = false;
        repaint();
        break;
    case Qt::Key_8:
    case HandsetKey::Down:
        onCancelRow = true;
        repaint();
        break;
    case Qt::Key_4:
    case HandsetKey::Left:
        if (!onCancelRow)
            selection = selection == 0 ? 2 : selection - 1;
        repaint();
        break;
    case Qt::Key_6:
    case HandsetKey::Right:
        if (!onCancelRow)
            selection = selection == 2 ? 0 : selection + 1;
        repaint();
        break;
    case Qt::Key_5:
    case HandsetKey::Return:
        press();
        break;
    case HandsetKey::Red:
        close();
        break;
    default:
        break;
    }
}

void MyZKbMain::press()
{
    if (onCancelRow)
        cancelPressed = true;
    else
        selection += 3;
    repaint();
    QTimer::singleShot(pressedStepMs, this, SLOT(slotTimeout()));
}

void MyZKbMain::paintEvent(QPaintEvent *event)
{
    QPainter window(this);
    window.fillRect(rect(), Qt::black);
    if (powerOffShown)
        window.drawImage(0, 0, background);
    else
        paintMenu(window);
    window.end();
    ZKbMainWidget::paintEvent(event);
}

// The menu picture with the highlight drawn on a copy, so no earlier highlight remains. The
// copy holds full colour whatever the file's format, so the highlight keeps its colour on a
// grey or palette picture.
void MyZKbMain::paintMenu(QPainter &window)
{
    QImage canvas = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) {
        // Without a picture the highlight still shows where the keys are.
        canvas = QImage(size(), QImage::Format_RGB32);
        canvas.fill(Qt::black);
    }
    QPainter painter(&canvas);
    painter.setPen(QPen(QColor(QRgb(conf.line_color)), 1));
    const int x[] = {conf.reflash_x, conf.shut_x, conf.reboot_x};
    const Field field = onCancelRow
                            ? Field{conf.cancel_x, conf.icon1_y, conf.width1, conf.height1}
                            : Field{x[selection % 3], conf.icon0_y, conf.width0, conf.height0};
    const bool fieldPressed = onCancelRow ? cancelPressed : selection > 2;
    drawHighlight(painter, canvas.rect(), field, fieldPressed);
    painter.end();
    drawImageAt(window, rect(), conf.start_x, conf.start_y, canvas);
}

void MyZKbMain::slotTimeout()
{
    if (send_cmd_now) {
        // The script's result does not matter: the program ends after it in any case. The
        // screen keeps painting while it runs.
        ChildRun script("/bin/sh", {"-c", actionScripts[selection - 3]});
        script.runWithoutInput();
        ZApplication::quit();
        return;
    }
    if (powerOffShown || cancelPressed) {
        ZApplication::quit();
        return;
    }
    background = imageFile(QStringLiteral("poweroff.png"));
    powerOffShown = true;
    send_cmd_now = true;
    repaint();
    QTimer::singleShot(powerOffStepMs, this, SLOT(slotTimeout()));
}
