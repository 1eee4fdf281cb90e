/*
 * Decides whether a handset path may be used, and answers with the reason it may not, or an empty
 * string when it may. A path is mapped to the host, resolved through its symbolic links and then
 * compared with the canonical handset tree and, for folders and programs, the canonical program
 * folders. Checks on the path's text come before that comparison, because resolving folds ".."
 * steps away. No state is kept: the environment and the file system are read anew at each call.
 */
#include "confinement.h"

#include "platform/handsetroot.h"

#include <QDir>
#include <QFileInfo>

namespace Confinement
{
namespace
{
// Where a host path leads: the resolved path of its deepest existing folder or file, followed
// by the rest (which names nothing yet).
QString resolved(const QString &hostPath)
{
    QString existing = QDir::cleanPath(hostPath);
    QString rest;
    // Canonical paths exist only for what exists, so missing steps move from the end of existing
    // to rest. With "/t/usr" present and "/t/usr/new/app" asked, rest grows to "/app", then
    // "/new/app", and the result is the canonical "/t/usr" plus "/new/app".
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QString();
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QDir::cleanPath(canonical + rest);
}

bool isWithin(const QString &path, const QString &folder)
{
    // An empty path stands for one that could not be resolved, and is within nothing.
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // The added slash keeps "/t/usr2" from counting as inside "/t/usr".
    return folder == QLatin1String("/") || path == folder ||
           path.startsWith(folder + QLatin1Char('/'));
}

QString handsetTree()
{
    return QFileInfo(handsetPath(QStringLiteral("/"))).canonicalFilePath();
}

QStringList programFolders()
{
    QStringList folders;
    for (const QString &folder :
         qEnvironmentVariable("HANDSET_PROGRAM_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // Relative entries and folders that do not exist are dropped. The canonical form is kept
        // because it is compared with resolved paths.
        if (QDir::isAbsolutePath(folder) && !canonical.isEmpty())
            folders << canonical;
    }
    return folders;
}

bool insideHandset(const QString &resolvedPath, bool programFoldersToo)
{
    if (isWithin(resolvedPath, handsetTree()))
        return true;
    if (!programFoldersToo)
        return false;
    for (const QString &folder : programFolders()) {
        if (isWithin(resolvedPath, folder))
            return true;
    }
    return false;
}

// Why the steps of a handset path are not acceptable, empty when they are.
QString refusesSteps(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return QStringLiteral("not an absolute path: ") + path;
    const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        if (step == QLatin1String(".") || step == QLatin1String(".."))
            return QStringLiteral("a . or .. step: ") + path;
    }
    // Only the first step counts: "/proc/x" and "//proc/x" are refused here, "/usr/proc" is not.
    if (!steps.isEmpty() &&
        (steps.first() == QLatin1String("proc") || steps.first() == QLatin1String("sys")))
        return QStringLiteral("through a link to the host: ") + path;
    return QString();
}
} // namespace

QString refusesFolder(const QString &directory)
{
    const QString steps = refusesSteps(directory);
    if (!steps.isEmpty())
        return steps;
    if (!insideHandset(resolved(handsetPath(directory)), true))
        return QStringLiteral("outside the handset: ") + directory;
    return QString();
}

QString refusesProgram(const QString &directory, const QString &exec)
{
    if (exec.isEmpty() || exec.contains(QLatin1Char('/')) || exec == QLatin1String(".") ||
        exec == QLatin1String(".."))
        return QStringLiteral("Exec is not a file name: ") + exec;
    const QString folder = refusesFolder(directory);
    if (!folder.isEmpty())
        return folder;
    const QString program = directory + QLatin1Char('/') + exec;
    // The folder has passed already, but the program itself can be a link that leads elsewhere, so
    // the whole path is resolved again.
    if (!insideHandset(resolved(handsetPath(program)), true))
        return QStringLiteral("outside the handset: ") + program;
    return QString();
}

QString refusesDocument(const QString &path)
{
    // A cleaned path keeps the ".." steps that climb above "/".
    if (path == QLatin1String("/..") || path.startsWith(QLatin1String("/../")))
        return QStringLiteral("above the handset root: ") + path;
    // Unlike programs, documents get no allowance for the program folders.
    if (!insideHandset(resolved(handsetPath(path)), false))
        return QStringLiteral("outside the handset: ") + path;
    return QString();
}
} // namespace Confinement
