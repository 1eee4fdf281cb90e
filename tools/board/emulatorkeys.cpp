// emulatorkeys [--x] NAME...: the emulator monitor's key name (for "sendkey") of each handset
// key named as in the key table ("SoftLeft" gives "f4"), one per line; with --x, the X key
// name instead ("F4", for xdotool). The PC key that stands for a handset key comes from the key
// table alone; this only spells it as the monitor or X does.
#include "platform/handsetkeys.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QTextStream>

#include <cstdio>

namespace
{
QString xName(int qtKey)
{
    return QKeySequence(qtKey).toString(QKeySequence::PortableText);
}

QString monitorName(int qtKey)
{
    if (qtKey == Qt::Key_Return)
        return QStringLiteral("ret");
    return xName(qtKey).toLower();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList names = app.arguments().mid(1);
    const bool forX = !names.isEmpty() && names.first() == QLatin1String("--x");
    if (forX)
        names.removeFirst();
    if (names.isEmpty()) {
        err << "usage: emulatorkeys [--x] NAME...\n";
        return 2;
    }
    for (const QString &name : names) {
        const int key = HandsetKey::qtKeyForName(name);
        if (!key) {
            err << "emulatorkeys: no handset key is named '" << name << "'\n";
            return 2;
        }
        out << (forX ? xName(key) : monitorName(key)) << '\n';
    }
    return 0;
}
