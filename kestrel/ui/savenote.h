#pragma once

class QWidget;
class ZLanguage;

// Tells the user that a change could not be stored (a read-only or full card); returns once
// the note is closed.
void noteSaveFailed(QWidget *parent, const ZLanguage &language);
