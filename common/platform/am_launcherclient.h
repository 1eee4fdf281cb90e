#pragma once

#include "platform/channels.h"

#include <QString>

// The client side of the handset's application manager, which serves "/AM/Launcher".
class AM_LauncherClient
{
public:
    // The message that carries a document request: the handset path, then the MIME type.
    static constexpr const char *openDocumentMessage = Message::openDocument;

    // Asks the application manager to open the file at the handset path with the application
    // registered for its type (the MIME type when one is given, otherwise the file's suffix).
    // Nothing comes back. Every caller passes the flag as true; it changes nothing here.
    static void openDocument(const QString &path, const QString &mimeType, bool);
};
