/*
 * Appends one line per event to a log file. If the file cannot be opened, a warning is printed
 * once and later writes do nothing, so the services run on without a record.
 */
#include "servicerecord.h"

#include "handsetroot.h"
#include "recordtext.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

ServiceRecord::ServiceRecord(const QString &handsetFile) : file(handsetPath(handsetFile))
{
    QDir().mkpath(QFileInfo(file.fileName()).absolutePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        qWarning("handset-services: cannot write the record %s: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
}

void ServiceRecord::write(const QString &request, const QString &subject, const QString &outcome,
                          const QString &detail)
{
    if (!file.isOpen())
        return;
    QStringList fields{request, subject, outcome};
    if (!detail.isEmpty())
        fields << detail;
    // Fields are cleaned before joining, so the tabs left are the separators.
    for (QString &field : fields)
        field = recordField(field, maxRecordFieldChars);
    file.write(cappedLine(fields.join(QLatin1Char('\t')), maxRecordLineBytes) + '\n');
    // Lets a reader see the event at once.
    file.flush();
}
