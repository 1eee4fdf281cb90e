#pragma once

#include <QString>

// The caps of the records that the simulated handset's programs keep.
constexpr qsizetype maxRecordFieldChars = 1024;
constexpr qsizetype maxRecordLineBytes = 4096;

// Text from outside (channel messages, file names, registry values) made safe to write as one
// field of a line that people read in a terminal: every control and format character (escape
// sequences start with one), every line or paragraph separator and every unpaired surrogate
// becomes a blank, and text longer than maxChars characters is cut to maxChars, its last one
// "…". Blanks are kept as they are.
QString recordField(const QString &text, qsizetype maxChars);

// A record line cut to at most maxBytes bytes of UTF-8, at a character boundary, ending in "…"
// when it was cut.
QByteArray cappedLine(const QString &line, qsizetype maxBytes);
