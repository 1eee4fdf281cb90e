/*
 * Creates a uniquely named temporary folder and publishes its path through EZX_ROOT for as long as
 * the object exists. Writing a file makes its parent folder first. Handset paths are appended to
 * the root as they stand, so they must begin with a slash.
 */
#include "scratch/scratchroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
QString folderTemplate(ScratchRoot::Storage storage)
{
    // An absent or unwritable /dev/shm falls back to the ordinary temporary folder. QTemporaryDir
    // replaces the X's with random characters.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const bool inMemory =
        storage == ScratchRoot::Storage::Memory && memory.isDir() && memory.isWritable();
    return (inMemory ? memory.filePath() : QDir::tempPath()) + QStringLiteral("/handset-XXXXXX");
}
} // namespace

ScratchRoot::ScratchRoot(Storage storage)
    : previousRoot(qgetenv("EZX_ROOT")), dir(folderTemplate(storage))
{
    if (!dir.isValid())
        qFatal("cannot make a handset tree: %s", qPrintable(dir.errorString()));
    qputenv("EZX_ROOT", QFile::encodeName(dir.path()));
}

ScratchRoot::~ScratchRoot()
{
    qputenv("EZX_ROOT", previousRoot);
}

void ScratchRoot::makeFolder(const QString &handsetPath) const
{
    if (!QDir().mkpath(file(handsetPath)))
        qFatal("cannot make %s", qPrintable(file(handsetPath)));
}

QString ScratchRoot::write(const QString &handsetPath, const QByteArray &bytes) const
{
    // For "/a/b/c.txt" this makes "/a/b".
    makeFolder(QFileInfo(handsetPath).path());
    const QString path = file(handsetPath);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray ScratchRoot::read(const QString &handsetPath) const
{
    QFile f(file(handsetPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
