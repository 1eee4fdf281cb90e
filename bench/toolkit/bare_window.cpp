// A bare Qt 6 window of the handset's size that ends right after its first paint; with the
// argument "text" it paints one line of text, so it also pays for the font database.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace
{
class Window : public QWidget
{
public:
    bool withText = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (withText)
            QPainter(this).drawText(10, 20, QStringLiteral("Task manager"));
        QTimer::singleShot(0, [] { std::_Exit(0); });
    }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window window;
    window.withText = argc > 1 && QByteArray(argv[1]) == "text";
    window.resize(320, 240);
    window.show();
    return app.exec();
}
