#pragma once

#include <QByteArray>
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

// True when folder may be deleted as a suite's folder: an absolute path without "." or ".."
// steps that lies strictly inside one of the Java storage folders (the card's for this card id,
// and the phone's), links resolved on both sides, and that neither is, holds nor lies above the
// storage's own files (JAMInfo, CardRegistry, InstalledDB).
bool isSuiteFolder(const QByteArray &folder, const QByteArray &cardId);
// Deletes a suite's folder with everything in it, links removed and never followed; nothing
// when isSuiteFolder refuses it.
void removeSuiteFolder(const QByteArray &folder, const QByteArray &cardId);
} // namespace JavaStorage
