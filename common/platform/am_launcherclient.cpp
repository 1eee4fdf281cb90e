#include "am_launcherclient.h"

#include "qcopchannel.h"

#include <QDataStream>
#include <QIODevice>

void AM_LauncherClient::openDocument(const QString &path, const QString &mimeType, bool)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << path << mimeType;
    QCopChannel::send("/AM/Launcher", openDocumentMessage, data);
}
