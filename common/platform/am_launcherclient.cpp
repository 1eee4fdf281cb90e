/*
 * Hands a document request to the launcher channel and drops the send's answer.
 */
#include "platform/am_launcherclient.h"

#include "platform/channels.h"

void AM_LauncherClient::openDocument(const QString &path, const QString &mimeType, bool)
{
    Channel::sendOpenDocument({path, mimeType});
}
