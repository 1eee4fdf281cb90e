#include "handsetkeys.h"

#include <Qt>

int HandsetKey::fromQtKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Enter: // keypad Enter
        return Return;
    case Qt::Key_F12:
        return Side;
    default:
        break;
    }
    if (qtKey >= Qt::Key_Escape && qtKey < Qt::Key_Escape + 0x1000)
        return qtKey - Qt::Key_Escape + 0x1000;
    return qtKey;
}
