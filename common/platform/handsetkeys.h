#pragma once

#include <QList>
#include <QString>

// The handset's key codes, as programs see them in key events. Qt's special keys
// (0x01000000 + n) arrive as 0x1000 + n, translated by the application object before any
// event filter of a program sees them.
namespace HandsetKey
{
enum Code : int {
    Return = 0x1004,
    Left = 0x1012,
    Up = 0x1013,
    Right = 0x1014,
    Down = 0x1015,
    Green = 0x1030,     // call, F1 on a PC keyboard
    Red = 0x1031,       // end, F2
    Clear = 0x1032,     // C, F3
    SoftLeft = 0x1033,  // left soft key, F4
    SoftRight = 0x1034, // right soft key, F5
    Side = 0x103F,      // side key; never a key event, broadcast on "/hardkey/bc" (F12)
};

// One key of the handset: the name scripts and tests use ("SoftLeft", "5"), the code programs
// see, and the Qt key of the PC keyboard that stands for it.
struct Named {
    QString name;
    int code;
    int qtKey;
};

// Every named key: the navigation and handset keys, then the digits "0" to "9".
const QList<Named> &all();

// The Qt key of a name of all(), 0 for an unknown name.
int qtKeyForName(const QString &name);

// The handset code of a Qt key code; codes below 0x01000000 (digits, letters) are unchanged.
int fromQtKey(int qtKey);
} // namespace HandsetKey
