// kvm: the simulated handset's Java VM. "kvm -launch NNNNN" shows the MIDlet that the phone or
// card index lists under that number, records how it was started, and ends on the red key or
// a soft key.

#include "application/zapplication.h"
#include "midletrun.h"
#include "midletscreen.h"

int main(int argc, char **argv)
{
    ZApplication app(argc, argv, ZApplication::GuiClient);
    const QStringList arguments = app.arguments().mid(1);
    const QByteArray number = MidletRun::midletNumber(arguments);
    const QString name = number.isEmpty() ? QString() : MidletRun::midletName(number);
    MidletRun::record(arguments, name);
    MidletScreen screen(number, name);
    app.setMainWidget(&screen);
    screen.show();
    return app.exec();
}
