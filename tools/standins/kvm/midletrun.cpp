/*
 * Finds the MIDlet number among the arguments, looks up its display name in the registry indexes,
 * and appends a record of the start to the log. The functions keep no state between them: the
 * caller passes the number from midletNumber() to midletName(), and that name on to record(). An
 * unknown number does not stop the record, which then has an empty name field.
 */
#include "midletrun.h"

#include "platform/appendfile.h"
#include "platform/handsetroot.h"
#include "platform/midletindex.h"
#include "platform/recordtext.h"
#include "platform/registries.h"
#include "platform/registryrecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{
const char *const logFile = "/var/log/kvm.log";
} // namespace

namespace MidletRun
{
QByteArray midletNumber(const QStringList &arguments)
{
    const qsizetype launch = arguments.indexOf(QStringLiteral("-launch"));
    // With "-launch" as the last argument, launch + 1 equals the size, so the result is empty,
    // just as without "-launch".
    if (launch < 0 || launch + 1 >= arguments.size())
        return {};
    return arguments.at(launch + 1).toUtf8();
}

QString midletName(const QByteArray &number)
{
    const QString cardId = QString::fromLatin1(Registries::readCardId());
    // The phone index comes first, so a number listed in both indexes gets its name from the
    // phone.
    for (const QString &index : {Registries::phoneIndex(), Registries::cardIndex(cardId)}) {
        for (const QByteArray &line : Registries::readLines(index)) {
            if (Registries::indexLineBelongsTo(line, number))
                return QString::fromUtf8(Registries::splitIndexLine(line).name);
        }
    }
    return QString();
}

void record(const QStringList &arguments, const QString &shownName)
{
    const QString here = QDir::currentPath();
    const QString handsetHere = handsetPathOf(here);
    QStringList fields{handsetHere.isEmpty() ? here : handsetHere, shownName};
    fields << arguments;
    for (QString &field : fields)
        field = recordField(field, maxRecordFieldChars);

    const QString path = handsetPath(QString::fromLatin1(logFile));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file;
    const int fd = AppendFile::open(path);
    // Once file.open() succeeds, AutoCloseHandle leaves closing the descriptor to the QFile; when
    // it fails, the descriptor is closed by hand below.
    if (fd < 0 ||
        !file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        qWarning("kvm: cannot write %s: %s", qPrintable(path),
                 fd < 0 ? std::strerror(errno) : qPrintable(file.errorString()));
        return;
    }
    // The line end is added after the cap, so a shortened record still ends its line.
    file.write(cappedLine(fields.join(QLatin1Char('\t')), maxRecordLineBytes) + '\n');
}
} // namespace MidletRun
