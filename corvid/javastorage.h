#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Where the Java manager finds the suites and their files. Every path is a handset path.
namespace JavaStorage
{
// The JAR of a suite: phone storage + "/" + name + ".jar", and on the card storage + "/" + "/"
// + name + ".jar" (two slashes). Empty when the name or the card id is unsafe.
QByteArray phoneJarPath(const QByteArray &jarName);
QByteArray cardJarPath(const QByteArray &cardId, const QByteArray &jarName);

// True when folder may be deleted as the folder of a suite of one storage area (the card's for
// this card id, or the phone's): an absolute path without "." or ".." steps that lies strictly
// inside that storage, links resolved on both sides and both inside the area; that neither is,
// holds nor lies above the storage's own files (JAMInfo, CardRegistry, InstalledDB); and that
// neither is, holds nor lies inside the folder of another suite (otherSuiteFolders, handset
// paths as the index lines give).
bool isSuiteFolder(const QByteArray &folder, bool onCard, const QByteArray &cardId,
                   const QList<QByteArray> &otherSuiteFolders);

enum class FolderRemoval {
    Removed,       // the folder and everything in it are gone
    Absent,        // there was nothing to remove
    NotTheSuites,  // the folder is not the suite's own (isSuiteFolder), and stays
    Failed,        // nothing went
    PartlyRemoved, // some went, the suite's picture first
};

// Deletes a suite's folder with everything in it, on the folder checked: held open from the
// check to the removal, links removed and never followed. The suite's picture goes first, so a
// folder removed only partly shows as damaged.
FolderRemoval removeSuiteFolder(const QByteArray &folder, bool onCard, const QByteArray &cardId,
                                const QList<QByteArray> &otherSuiteFolders);

// Below a suite's folder, its picture.
QByteArray pictureInSuite();
} // namespace JavaStorage
