#pragma once

#include <QFont>
#include <QStringList>

// The lines a text takes in a column of width pixels: each paragraph ("\n") wrapped at word
// boundaries and after path separators ("/"), or anywhere when a word is wider than the column;
// the arrow "->" stays whole. An empty paragraph is one empty line.
QStringList wrappedLines(const QString &text, const QFont &font, int width);
