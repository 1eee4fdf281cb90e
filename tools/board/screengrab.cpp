// screengrab OUT: the whole screen of the X display that DISPLAY names, as a PNG picture: what
// the display shows, every window's part of it, as the emulator's screendump gives the board's.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: screengrab OUT\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
    if (picture.isNull() || !picture.save(out, "PNG")) {
        err << "screengrab: cannot save the screen to " << out << '\n';
        return 1;
    }
    return 0;
}
