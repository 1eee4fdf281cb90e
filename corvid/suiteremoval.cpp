#include "suiteremoval.h"

#include "filereplace.h"
#include "handsetfiles.h"
#include "handsetroot.h"
#include "javastorage.h"
#include "midletindex.h"
#include "registries.h"
#include "registryrecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SuiteRemoval
{
namespace
{
// The lines of content, each with its line end where it has one; the bytes stay in content.
QList<QByteArray> linesIn(const QByteArray &content)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype end = content.indexOf('\n', start);
        const qsizetype next = end < 0 ? content.size() : end + 1;
        lines.append(QByteArray::fromRawData(content.constData() + start, next - start));
        start = next;
    }
    return lines;
}

// Rewrites a file through filter; a file without the suite is left untouched.
void rewrite(const QString &handsetFile, const QByteArray &midletNumber,
             QByteArray (*filter)(const QByteArray &, const QByteArray &))
{
    QFile file(handsetPath(handsetFile));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.readAll();
    const QByteArray kept = filter(content, midletNumber);
    if (kept.size() != content.size())
        FileReplace::replace(file.fileName(), kept);
}
} // namespace

QByteArray indexWithout(const QByteArray &content, const QByteArray &midletNumber)
{
    QByteArray kept;
    kept.reserve(content.size());
    for (const QByteArray &line : linesIn(content)) {
        if (!Registries::indexLineBelongsTo(line, midletNumber))
            kept += line;
    }
    return kept;
}

QByteArray registryWithout(const QByteArray &content, const QByteArray &midletNumber)
{
    const QList<QByteArray> lines = linesIn(content);
    QByteArray kept;
    kept.reserve(content.size());
    qsizetype at = 0;
    for (; at + Registries::recordLineCount <= lines.size(); at += Registries::recordLineCount) {
        const Registries::Record record = lines.mid(at, Registries::recordLineCount);
        if (!Registries::recordBelongsTo(record, midletNumber)) {
            for (const QByteArray &line : record)
                kept += line;
        }
    }
    for (; at < lines.size(); ++at)
        kept += lines.at(at);
    return kept;
}

void clearReg(const QByteArray &midletNumber, int where, const QByteArray &cardId)
{
    if (where == Phone) {
        rewrite(Registries::phoneIndex(), midletNumber, indexWithout);
        rewrite(Registries::installedDB(), midletNumber, registryWithout);
    } else if (where == Card) {
        if (JavaStorage::isSafeName(cardId))
            rewrite(Registries::cardIndex(QString::fromLatin1(cardId)), midletNumber, indexWithout);
        rewrite(Registries::cardRegistry(), midletNumber, registryWithout);
    }
}

bool exportJar(const QByteArray &jarPath)
{
    if (jarPath.isEmpty())
        return false;
    QFile jar(handsetPath(QString::fromUtf8(jarPath)));
    const QString folder = handsetPath(HandsetFiles::javaExportFolder());
    if (!QDir().mkpath(folder) || !jar.open(QIODevice::ReadOnly))
        return false;
    const QString copy = folder + QFileInfo(jar.fileName()).fileName();
    return FileReplace::replace(copy, jar.readAll(), true);
}
} // namespace SuiteRemoval
