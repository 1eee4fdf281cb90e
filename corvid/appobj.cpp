#include "appobj.h"

namespace
{
// A byte that continues a UTF-8 sequence rather than starting a character.
bool continuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
} // namespace

QByteArray cutToWidth(const QByteArray &bytes, qsizetype maxBytes)
{
    // A NUL byte ends a field, as it ended the handset's fixed-width ones.
    const QByteArray text = bytes.contains('\0') ? bytes.left(bytes.indexOf('\0')) : bytes;
    if (text.size() <= maxBytes)
        return text;
    qsizetype length = maxBytes;
    while (length > 0 && continuesCharacter(text.at(length)))
        --length;
    return text.left(length);
}
