/*
 * Maps handset paths to host files and back by adding or cutting the EZX_ROOT prefix, and tells
 * whether a file lies in the tree. The mapping is done on text alone, while liesInsideHandset asks
 * the file system to resolve links. The root is read from the environment at each call.
 */
#include "platform/handsetroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>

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
    // With "/" as root the prefix test below would look for "//" and refuse every file.
    if (cleanRoot == QLatin1String("/"))
        return cleaned;
    // The added slash keeps neighbours out: with root "/h", "/h2/a" is outside and "/h/mmc" gives
    // "/mmc".
    if (!cleaned.startsWith(cleanRoot + QLatin1Char('/')))
        return QString();
    return cleaned.mid(cleanRoot.size());
}

QByteArray handsetPath(const QByteArray &path)
{
    if (!path.startsWith('/'))
        return path;
    return QFile::encodeName(handsetRoot()) + path;
}

namespace
{
// The path with every link resolved; empty when it cannot be resolved.
QByteArray resolved(const QByteArray &file)
{
    char buffer[PATH_MAX];
    return ::realpath(file.constData(), buffer) ? QByteArray(buffer) : QByteArray();
}
} // namespace

bool liesInsideHandset(const QByteArray &file, Unresolvable unresolvable)
{
    const QByteArray target = resolved(file);
    if (target.isEmpty())
        return unresolvable == Unresolvable::Inside;
    const QString root = handsetRoot();
    if (root.isEmpty())
        return true;
    // The target has its links resolved, so the root must be resolved too, or a root reached
    // through a link would not match.
    const QByteArray resolvedRoot = resolved(QFile::encodeName(root));
    return !resolvedRoot.isEmpty() &&
           (target == resolvedRoot || resolvedRoot == "/" || target.startsWith(resolvedRoot + '/'));
}

bool liesInsideHandset(const QString &file)
{
    return liesInsideHandset(QFile::encodeName(file), Unresolvable::Outside);
}

bool isSimulatedHandset()
{
    return !handsetRoot().isEmpty();
}
