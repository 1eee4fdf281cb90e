#pragma once

#include <QByteArray>

// "png" when the signature of picture bytes shows PNG, the format of nearly every handset
// picture; null otherwise. A picture reader given it, its detection from content turned off,
// goes to Qt's built-in PNG reader at once: detection asks each image plugin, a library loaded
// for that, whether it knows the bytes.
inline const char *pictureFormatOf(const QByteArray &bytes)
{
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    return bytes.startsWith(pngSignature) ? "png" : nullptr;
}
