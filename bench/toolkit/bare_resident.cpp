// A resident bare Qt 6 program: says "ready" once its event loop runs, makes a window of the
// handset's size that paints one line of text when a byte arrives on its standard input, and
// ends once that first frame is on the screen.
#include "screenshots/firstframe.h"

#include <QApplication>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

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
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) != 1)
            QCoreApplication::quit();
        window.show();
    });
    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return app.exec();
}
