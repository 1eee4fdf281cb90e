#include "suiteremoval.h"

#include "filereplace.h"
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
// Rewrites a file through filter; a file without the suite is left untouched.
void rewrite(const QString &handsetFile, const QByteArray &midletNumber,
             QByteArray (*filter)(const QList<QByteArray> &, const QByteArray &))
{
    const QList<QByteArray> lines = Registries::readLines(handsetFile);
    const QByteArray kept = filter(lines, midletNumber);
    if (kept.size() != lines.join().size())
        FileReplace::replace(handsetPath(handsetFile), kept);
}
} // namespace

QByteArray indexWithout(const QList<QByteArray> &lines, const QByteArray &midletNumber)
{
    QByteArray kept;
    for (const QByteArray &line : lines) {
        if (!Registries::indexLineBelongsTo(line, midletNumber))
            kept += line;
    }
    return kept;
}

QByteArray registryWithout(const QList<QByteArray> &lines, const QByteArray &midletNumber)
{
    const Registries::Records split = Registries::splitRecords(lines);
    QByteArray kept;
    for (const Registries::Record &record : split.records) {
        if (!Registries::recordBelongsTo(record, midletNumber))
            kept += record.join();
    }
    return kept + split.tail.join();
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
    const QString folder = handsetPath(JavaStorage::exportFolder());
    if (!QDir().mkpath(folder) || !jar.open(QIODevice::ReadOnly))
        return false;
    const QString copy = folder + QFileInfo(jar.fileName()).fileName();
    return FileReplace::replace(copy, jar.readAll(), true);
}
} // namespace SuiteRemoval
