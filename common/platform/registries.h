#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>

// The handset's application registries: where the handset keeps them, and their INI view.
// Every path here is a handset path (see handsetPath); the folders are in handsetfiles.h.
namespace Registries
{
// The registry of the applications that come with the handset.
QString systemRegistry();
// The database of downloaded applications; MIDlets in phone memory are also records of it.
QString installedDB();
// The registry of the Java applications stored on the memory card.
QString cardRegistry();

// The phone's MIDlet index, as the Java manager opens it.
QString phoneIndex();
// The same index, as the task manager opens it.
QString phoneIndexOfTaskManager();
// The MIDlet index in the card's Java storage folder of that card id.
QString cardIndex(const QString &cardId);
// The MIDlet index of a Java storage folder (a handset path).
QString indexInStorage(const QString &storageFolder);

// AppType of a Java application (a MIDlet suite run in the Java VM).
constexpr int javaAppType = 1;
// A MIDlet number, the key of a MIDlet suite, has this many characters.
constexpr int midletNumberLength = 5;

// One group of a registry: one application, with the keys the programs read (empty when
// absent; appType 0 when absent or not a number).
struct Entry {
    QString group;
    QString name;
    QString appId;
    QString exec;
    int appType = 0;
    QString simpleIcon;
    QString icon;
    QString bigIcon;
    QString directory;

    bool isJava() const { return appType == javaAppType; }
};

// Every group of a registry file, in file order, through ZConfig. A missing file gives none.
QList<Entry> readEntries(const QString &registryFile);
// The same, one group at a time, for a reader that keeps only some of a large registry.
void forEachEntry(const QString &registryFile, const std::function<void(const Entry &)> &take);

// The UUID an AppID value names when it is exactly one, braced or bare, in either case; null
// for any other value (a command line, a UUID with anything around it).
QUuid appUuid(const QString &appId);

// An icon value containing ".g" or ".k" names an icon of the handset's theme; any other value
// is an image file.
bool isThemeIconName(const QString &iconValue);
} // namespace Registries
