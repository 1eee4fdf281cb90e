#pragma once

#include <QPixmap>
#include <QString>

class ZListBox;
class ZSettings;

// The application catalogue: the names and icons under which the handset's registries and
// MIDlet indexes know the running programs, read once per process into the settings' maps.

// Fills iconMap from the card registry, then the system registry (a later Exec wins).
void buildIconList(ZSettings &settings);
// Fills javaNameMap from the card's MIDlet index, then the phone's (a later line wins).
void buildJavaNameList(ZSettings &settings);

// The icon of a registry or favourite icon value: a theme icon when the value names one, else
// the image file (a handset path), else appDir + fallback; larger than a list icon it is scaled
// to one.
QPixmap loadListIcon(const QString &value, const QString &fallback, const QString &appDir);
// A picture fitted to a list row: wider or taller than 19 pixels it becomes 19 by 19.
QPixmap fitListIcon(const QPixmap &picture);

// Gives the application rows the catalogue's names and icons. An entry of the card registry
// matches when its Exec holds the row's name, one of the system registry when it equals it.
void Nativ(ZListBox &list, const ZSettings &settings);
// Gives the Java rows their MIDlet's name ("Java ID:'00042'" when the indexes know none) and
// icon.
void LoadIMG(ZListBox &list, const ZSettings &settings);

// The MIDlet number of a Java VM command line: the word after "-launch", padded with leading
// "0" to five characters; empty when the line holds no "-launch".
QString midletIdOf(const QString &cmdline);
