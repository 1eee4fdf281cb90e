// A bare Qt 6 window of the handset's size that paints one line of text (so it pays for the
// font database, as every program does) and ends once that first frame is on the screen.
#include "screenshots/firstframe.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace
{
class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawText(10, 20, QStringLiteral("Task manager"));
        QTimer::singleShot(0, [] { exitOnceFrameIsShown(); });
    }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window window;
    window.resize(320, 240);
    window.show();
    return app.exec();
}
