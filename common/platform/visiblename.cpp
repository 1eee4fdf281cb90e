#include "platform/visiblename.h"

namespace
{

bool drawsNothingOrReorders(QChar c)
{
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) // printable ASCII, the common case
        return false;
    switch (c.category()) {
    case QChar::Other_Format:  // U+200B..U+200F, U+202A..U+202E, U+2066..U+2069, U+FEFF, ...
    case QChar::Other_Control: // C0, DEL and C1
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString visibleName(const QString &name)
{
    // Read through a const view: the copy is made only where a character is replaced.
    QString shown = name;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (drawsNothingOrReorders(name.at(i)))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}
