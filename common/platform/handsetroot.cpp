#include "handsetroot.h"

QString handsetPath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return path;
    const QString root = qEnvironmentVariable("EZX_ROOT");
    if (root.isEmpty())
        return path;
    return root + path;
}
