#pragma once

#include "appobj.h"

#include <QByteArray>

// Reading the suites of a storage area from its MIDlet index into a list of records.
namespace Catalogue
{
// The record of one index line (each line gives one, an empty one included).
appobj *recordOf(const QByteArray &indexLine, bool onCard, const QByteArray &cardId);

// The card's suites, in index order; none when the card id would not name a folder.
appobj *readCardSuites(const QByteArray &cardId);
appobj *readPhoneSuites();
} // namespace Catalogue
