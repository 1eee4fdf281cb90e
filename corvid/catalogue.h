#pragma once

#include "appobj.h"
#include "platform/midletindex.h"

#include <QByteArray>
#include <QList>

// Reading the suites of a storage area from its MIDlet index into a list of records.
namespace Catalogue
{
// The record of one index line.
appobj recordOf(const Registries::IndexLine &fields, bool onCard, const QByteArray &cardId);
appobj recordOf(const QByteArray &indexLine, bool onCard, const QByteArray &cardId);

struct Suites {
    QList<appobj> suites; // in index order; a blank line gives none
    // The index or the storage folder leads out of its storage area: nothing was read.
    bool leadsElsewhere = false;
};

// The card's suites; none when the card id would not name a folder, or when the card storage
// folder or its index leads off the card.
Suites readCardSuites(const QByteArray &cardId);
// The phone's suites; none when the index leads onto the card.
Suites readPhoneSuites();
} // namespace Catalogue
