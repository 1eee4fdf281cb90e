#pragma once

#include <QString>

// A name that came from outside (a file on the card, a process, a suite's index line) as it is
// put on the screen: every character that draws nothing or changes how its neighbours are laid
// out (bidirectional controls and isolates, zero-width joiners, other format and control
// characters) becomes U+FFFD, so a row shows each character where it stands and
// "report\u202EFDP.exe" never reads as "reportexe.PDF". Only for display: what is opened,
// compared or sent keeps the name's own characters.
QString visibleName(const QString &name);
