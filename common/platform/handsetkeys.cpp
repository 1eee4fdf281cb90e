/*
 * Keeps one table of named keys, built on the first call and shared, and finds Qt keys in it by
 * exact name. fromQtKey does not read the table but computes the code, so an entry added to the
 * table must agree with that arithmetic or get its own case.
 */
#include "platform/handsetkeys.h"

#include <Qt>

const QList<HandsetKey::Named> &HandsetKey::all()
{
    static const QList<Named> keys = [] {
        QList<Named> list = {
            {QStringLiteral("Return"), Return, Qt::Key_Return},
            {QStringLiteral("Left"), Left, Qt::Key_Left},
            {QStringLiteral("Up"), Up, Qt::Key_Up},
            {QStringLiteral("Right"), Right, Qt::Key_Right},
            {QStringLiteral("Down"), Down, Qt::Key_Down},
            {QStringLiteral("Green"), Green, Qt::Key_F1},
            {QStringLiteral("Red"), Red, Qt::Key_F2},
            {QStringLiteral("Clear"), Clear, Qt::Key_F3},
            {QStringLiteral("SoftLeft"), SoftLeft, Qt::Key_F4},
            {QStringLiteral("SoftRight"), SoftRight, Qt::Key_F5},
            {QStringLiteral("Side"), Side, Qt::Key_F12},
        };
        for (int digit = 0; digit <= 9; ++digit)
            list.append({QString::number(digit), '0' + digit, Qt::Key_0 + digit});
        return list;
    }();
    return keys;
}

int HandsetKey::qtKeyForName(const QString &name)
{
    for (const Named &key : all()) {
        if (key.name == name)
            return key.qtKey;
    }
    return 0;
}

int HandsetKey::fromQtKey(int qtKey)
{
    // The arithmetic below would get these two wrong: keypad Enter would give 0x1005 and F12
    // 0x103b.
    switch (qtKey) {
    case Qt::Key_Enter: // keypad Enter
        return Return;
    case Qt::Key_F12:
        return Side;
    default:
        break;
    }
    // Key_Left, 0x01000012, gives 0x1012. Codes from 0x01001000 up are outside the range and stay
    // unchanged.
    if (qtKey >= Qt::Key_Escape && qtKey < Qt::Key_Escape + 0x1000)
        return qtKey - Qt::Key_Escape + 0x1000;
    return qtKey;
}
