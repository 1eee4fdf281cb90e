// handset-registry: what the session script needs to know of the handset's files, read as the
// programs read them: the handset path of a named file, and the first Java application of a
// registry.

#include "platform/handsetfiles.h"
#include "platform/registries.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace
{

const char usageText[] =
    "usage: handset-registry path NAME              print the handset path of NAME:\n"
    "                                               system-config or installed-db\n"
    "       handset-registry first-java-app FILE    print the AppID of the first Java\n"
    "                                               application of the registry FILE (a handset\n"
    "                                               path); exit 1 when it has none\n";

int usage()
{
    std::fputs(usageText, stderr);
    return 2;
}

int print(const QString &line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    return 0;
}

int printPath(const QString &name)
{
    if (name == QLatin1String("system-config"))
        return print(HandsetFiles::systemConfig());
    if (name == QLatin1String("installed-db"))
        return print(Registries::installedDB());
    return usage();
}

int printFirstJavaApp(const QString &registry)
{
    for (const Registries::Entry &entry : Registries::readEntries(registry)) {
        if (entry.isJava() && !entry.appId.isEmpty())
            return print(entry.appId);
    }
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2)
        return usage();
    if (args[0] == QLatin1String("path"))
        return printPath(args[1]);
    if (args[0] == QLatin1String("first-java-app"))
        return printFirstJavaApp(args[1]);
    return usage();
}
