#pragma once

#include <QString>

// The file manager's pop-ups, each made, run and deleted in one call.

// A question answered yes (true) or no.
bool askYesNo(const QString &title, const QString &text);
// A note with a title icon of the theme ("error_pop.bmp", "info_pop.bmp"), closed with OK.
void showNote(const QString &title, const QString &text, const QString &iconName);
// An error note with the title "Error!".
void showError(const QString &text);
// Asks for a name, with the line preset (and selected when selectAll); the confirmed line
// without leading and trailing white space, or nothing when the user cancelled.
bool askLine(const QString &title, const QString &text, const QString &preset, bool selectAll,
             QString &line);
