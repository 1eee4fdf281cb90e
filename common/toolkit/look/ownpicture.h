#pragma once

#include <QPixmap>
#include <QString>

// A picture of the suite's own (a program's folder, the built-in theme): always a PNG file, so
// it is read as one. Qt's usual reading asks every image plugin of the system first whether it
// reads the file, which loads them all (some milliseconds of each program's start). Pictures
// from outside (registries, memory cards) keep that detection of their format. Null when the
// file is missing or no PNG.
QPixmap ownPicture(const QString &pngFile);
