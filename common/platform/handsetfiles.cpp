/*
 * Builds handset paths as plain text; no file is touched and EZX_ROOT is not added, so handsetPath
 * still has to map a result. The card's paths are built on one another, so a change to cardFolder
 * moves the others with it.
 */
#include "platform/handsetfiles.h"

namespace HandsetFiles
{
QString systemConfig()
{
    return QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_system.cfg");
}

QString javaVm()
{
    return QStringLiteral("/usr/SYSjava/kvm");
}

QString cardJavaFolder()
{
    return cardSystemFolder() + QStringLiteral("/java");
}

QString phoneJavaFolder()
{
    return QStringLiteral("/mmc/movinand1/.system/java");
}

QString phoneJavaFolderOfTaskManager()
{
    return QStringLiteral("/ezxlocal/download/mystuff/.system/java");
}

QString cardFolder()
{
    return QStringLiteral("/mmc/mmca1");
}

QString cardSystemFolder()
{
    return cardFolder() + QStringLiteral("/.system");
}

QString cardStorageFolder(const QString &cardId)
{
    // A sibling of the Java folder, not a folder in it: id "12" gives
    // "/mmc/mmca1/.system/java_12".
    return cardJavaFolder() + QLatin1Char('_') + cardId;
}

QString javaExportFolder()
{
    return QStringLiteral("/mmc/movinand1/Programs/J/");
}
} // namespace HandsetFiles
