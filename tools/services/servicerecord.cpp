#include "servicerecord.h"

#include "handsetroot.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace
{
QString oneLineField(QString field)
{
    for (QChar &c : field) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return field;
}
} // namespace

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
    for (QString &field : fields)
        field = oneLineField(field);
    file.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
    file.flush();
}
