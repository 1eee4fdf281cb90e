#include "platform/visiblename.h"

namespace
{

bool drawsNothingOrReorders(QChar c)
{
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
    QString shown = name;
    for (QChar &c : shown) {
        if (drawsNothingOrReorders(c))
            c = QChar::ReplacementCharacter;
    }
    return shown;
}
