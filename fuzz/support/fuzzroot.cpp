/*
 * Gives a fuzz target a private temporary folder that plays the handset's file system, and cuts
 * one raw input into fields. EZX_ROOT is set in the constructor, so a FuzzRoot has to exist before
 * code that looks the variable up.
 */
#include "fuzzroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{
QString rootTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString parent =
        memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return parent + QStringLiteral("/handset-fuzz-XXXXXX");
}
} // namespace

FuzzRoot::FuzzRoot() : dir(rootTemplate())
{
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a handset tree: %s\n", qPrintable(dir.errorString()));
        std::abort();
    }
    qputenv("EZX_ROOT", QFile::encodeName(dir.path()));
}

QString FuzzRoot::write(const QString &handsetPath, const QByteArray &bytes) const
{
    const QString path = file(handsetPath);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // f closes on leaving this function, so the bytes are in the file before the caller can open
    // the path.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QByteArray FuzzRoot::read(const QString &handsetPath) const
{
    QFile f(file(handsetPath));
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> splitInput(const std::uint8_t *data, std::size_t size, int count)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> parts;
    qsizetype start = 0;
    for (int i = 0; i < count; ++i) {
        // With count 4, the bytes "a NUL b" give "a", "b" and two empty parts.
        const qsizetype end = i + 1 == count ? -1 : input.indexOf('\0', start);
        const qsizetype stop = end < 0 ? input.size() : end;
        // A deep copy: the input's bytes belong to libFuzzer.
        parts.append(QByteArray(input.constData() + start, stop - start));
        // Without the limit, start would pass the end after a part that found no NUL.
        start = qMin(input.size(), stop + 1);
    }
    return parts;
}
