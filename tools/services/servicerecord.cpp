/*
 * Appends one line per event to a log file that stays open for the object's lifetime. When the
 * file cannot be opened, a warning is printed and later writes do nothing, so the services run on
 * without a record.
 */
#include "servicerecord.h"

#include "platform/appendfile.h"
#include "platform/handsetroot.h"
#include "platform/recordtext.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <unistd.h>

ServiceRecord::ServiceRecord(const QString &handsetFile) : file(handsetPath(handsetFile))
{
    QDir().mkpath(QFileInfo(file.fileName()).absolutePath());
    const int fd = AppendFile::open(file.fileName());
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                             QFileDevice::AutoCloseHandle)) {
        // AutoCloseHandle hands the descriptor to file only if open succeeds; otherwise it must be
        // closed here.
        if (fd >= 0)
            ::close(fd);
        qWarning("handset-services: cannot write the record %s: %s", qPrintable(file.fileName()),
                 fd < 0 ? std::strerror(errno) : qPrintable(file.errorString()));
    }
}

void ServiceRecord::write(const QString &request, const QString &subject, const QString &outcome,
                          const QString &detail)
{
    if (!file.isOpen())
        return;
    QStringList fields{request, subject, outcome};
    if (!detail.isEmpty())
        fields << detail;
    for (QString &field : fields)
        field = recordField(field, maxRecordFieldChars);
    // The line is capped before the newline is added, so a shortened line still ends properly.
    file.write(cappedLine(fields.join(QLatin1Char('\t')), maxRecordLineBytes) + '\n');
    file.flush();
}
