#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Where the Java manager finds the suites and their files. Every path is a handset path.
namespace JavaStorage
{
// A card id or a JAR base name that holds "/", ".." or a NUL byte would name a path elsewhere:
// such a text is never used to build one.
bool isSafeName(const QByteArray &name);

// The card's storage folder for a card id; empty for an unsafe id.
QString cardStorage(const QByteArray &cardId);
// The JAR of a suite: phone storage + "/" + name + ".jar", and on the card storage + "/" + "/"
// + name + ".jar" (two slashes). Empty when the name or the card id is unsafe.
QByteArray phoneJarPath(const QByteArray &jarName);
QByteArray cardJarPath(const QByteArray &cardId, const QByteArray &jarName);

// True when folder may be deleted as the folder of a suite of one storage area (the card's for
// this card id, or the phone's): an absolute path without "." or ".." steps that lies strictly
// inside that storage, links resolved on both sides; that neither is, holds nor lies above the
// storage's own files (JAMInfo, CardRegistry, InstalledDB); and that neither is, holds nor lies
// inside the folder of another suite (otherSuiteFolders, handset paths as the index lines give).
bool isSuiteFolder(const QByteArray &folder, bool onCard, const QByteArray &cardId,
                   const QList<QByteArray> &otherSuiteFolders);
// Deletes a suite's folder with everything in it, links removed and never followed; nothing
// when isSuiteFolder refuses it.
void removeSuiteFolder(const QByteArray &folder, bool onCard, const QByteArray &cardId,
                       const QList<QByteArray> &otherSuiteFolders);
} // namespace JavaStorage
