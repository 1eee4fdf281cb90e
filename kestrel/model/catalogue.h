#pragma once

#include "model/task.h"

#include <QMap>
#include <QSize>
#include <QString>

class ZSettings;

// One entry of the application catalogue.
struct IconEntry {
    QString icon;        // icon file path or icon resource name, never empty
    QString name;        // display name, may be empty
    quint8 isSystem = 0; // 1 from the system registry, 0 from the card registry
};

// The application catalogue: the names and icons under which the handset's registries and
// MIDlet indexes know the running programs, read once per process, and the passes that give
// them to the tasks of a scan.
class Catalogue
{
public:
    // Fills iconMap from the card registry, then the system registry (a later Exec wins).
    void buildIconList();
    // Fills javaNameMap from the MIDlet index of the card's Java folder (none when it is null),
    // then the phone's (a later line wins).
    void buildJavaNameList(const QString &javaFolderInSD);

    // Gives the application tasks the catalogue's names and icons. An entry of the card
    // registry matches when its Exec holds the task's name, one of the system registry when it
    // equals it.
    void Nativ(Tasks &tasks) const;
    // Gives the Java tasks their MIDlet's name ("Java ID:'00042'" when the indexes know none)
    // and icon (with showJavaIcon, the suite's own picture when there is one).
    void LoadIMG(Tasks &tasks, const ZSettings &settings) const;

    QMap<QString, IconEntry> iconMap;   // Exec value -> catalogue entry
    QMap<QString, QString> javaNameMap; // MIDlet number -> display name
};

// The MIDlet number of a Java VM command line: the word after "-launch", padded with leading
// "0" to five characters; empty when the line holds no "-launch".
QString midletIdOf(const QString &cmdline);

// A list row's icon is at most this wide and tall; a larger picture is scaled to it.
constexpr int listIconSize = 19;
