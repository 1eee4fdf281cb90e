#pragma once

#include <QString>
#include <QStringList>

// What the services may start and open: only what lies inside the handset, that is the handset
// tree (EZX_ROOT) and the host folders that the simulated handset links programs in from
// (HANDSET_PROGRAM_DIRS, colon-separated absolute folders). Registry records and document
// requests come from files and messages anyone can write, so a path of theirs is taken only
// when it stays there.
namespace Confinement
{
// Why a folder (a handset path) may not be a started program's working folder, empty when it
// may: absolute, no "." or ".." step, not through the tree's links to the host ("/proc",
// "/sys"), and, resolved, inside the handset tree or a program folder.
QString refusesFolder(const QString &directory);

// Why the program Directory + "/" + Exec (handset paths) may not be started, empty when it
// may: Exec must be a bare file name, Directory a folder that refusesFolder takes, and the
// program, resolved, must lie inside the handset tree or a program folder.
QString refusesProgram(const QString &directory, const QString &exec);

// Why a document (a cleaned, absolute handset path) may not be opened, empty when it may: it
// must not climb above "/" and must lie inside the handset tree, resolved.
QString refusesDocument(const QString &path);
} // namespace Confinement
