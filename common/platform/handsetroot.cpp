/*
 * Translates between handset paths and host files by adding or cutting the EZX_ROOT prefix. The
 * two conversions work on the path's text, while the containment test asks the file system and
 * resolves links. The variable is read anew on each call.
 */
#include "handsetroot.h"

#include <QDir>
#include <QFileInfo>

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
    // Cutting a root of one character would take the path's own leading slash with it.
    if (cleanRoot == QLatin1String("/"))
        return cleaned;
    // The added slash keeps siblings out: with root "/a/b", "/a/bc" gives an empty string and
    // "/a/b/c" gives "/c".
    if (!cleaned.startsWith(cleanRoot + QLatin1Char('/')))
        return QString();
    return cleaned.mid(cleanRoot.size());
}

bool liesInsideHandset(const QString &file)
{
    const QString resolved = QFileInfo(file).canonicalFilePath();
    const QString root = handsetRoot();
    if (resolved.isEmpty() || root.isEmpty())
        return !resolved.isEmpty();
    const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
    return !resolvedRoot.isEmpty() &&
           (resolved == resolvedRoot || resolvedRoot == QLatin1String("/") ||
            resolved.startsWith(resolvedRoot + QLatin1Char('/')));
}

bool isSimulatedHandset()
{
    return !handsetRoot().isEmpty();
}
