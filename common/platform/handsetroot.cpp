#include "handsetroot.h"

#include <QDir>

static QString handsetRoot()
{
    return qEnvironmentVariable("EZX_ROOT");
}

QString handsetPath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return path;
    const QString root = handsetRoot();
    if (root.isEmpty())
        return path;
    return root + path;
}

QString handsetPathOf(const QString &file)
{
    const QString cleaned =
        QDir::cleanPath(QDir::isAbsolutePath(file) ? file : QDir::current().absoluteFilePath(file));
    const QString root = handsetRoot();
    if (root.isEmpty())
        return cleaned;
    const QString cleanRoot = QDir::cleanPath(root);
    if (cleaned == cleanRoot)
        return QStringLiteral("/");
    if (cleanRoot == QLatin1String("/"))
        return cleaned;
    if (!cleaned.startsWith(cleanRoot + QLatin1Char('/')))
        return QString();
    return cleaned.mid(cleanRoot.size());
}

bool isSimulatedHandset()
{
    return !handsetRoot().isEmpty();
}
