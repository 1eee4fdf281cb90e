#pragma once

#include <QString>

// Where the handset keeps the files that more than one program or tool reads or writes. Every
// path here is a handset path (see handsetPath). The registries and MIDlet indexes are in
// registries.h.
namespace HandsetFiles
{
// The system configuration: the handset's language is LanguageType of group SYS_SYSTEM_SET.
QString systemConfig();
// The Java VM, started with "-launch" and a MIDlet number.
QString javaVm();

// The card's Java folder, where CardRegistry lives.
QString cardJavaFolder();
// The phone's Java storage, as the Java manager reaches it.
QString phoneJavaFolder();
// The same storage as the task manager reaches it: the same files through another path.
QString phoneJavaFolderOfTaskManager();
// The memory card.
QString cardFolder();
// The card's system folder, and in it the Java storage folder of one card, named by its id.
QString cardSystemFolder();
QString cardStorageFolder(const QString &cardId);
// Where exported JAR files go; ends in "/".
QString javaExportFolder();
} // namespace HandsetFiles
