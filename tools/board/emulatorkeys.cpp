// emulatorkeys NAME...: the emulator monitor's key name (for "sendkey") of each handset key
// named as in the key table ("SoftLeft" gives "f4"), one per line. The PC key that stands for
// a handset key comes from the key table alone; this only spells it as the monitor does.
#include "platform/handsetkeys.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QTextStream>

#include <cstdio>

namespace
{
QString monitorName(int qtKey)
{
    if (qtKey == Qt::Key_Return)
        return QStringLiteral("ret");
    return QKeySequence(qtKey).toString(QKeySequence::PortableText).toLower();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList names = app.arguments().mid(1);
    if (names.isEmpty()) {
        err << "usage: emulatorkeys NAME...\n";
        return 2;
    }
    for (const QString &name : names) {
        const int key = HandsetKey::qtKeyForName(name);
        if (!key) {
            err << "emulatorkeys: no handset key is named '" << name << "'\n";
            return 2;
        }
        out << monitorName(key) << '\n';
    }
    return 0;
}
