#pragma once

#include "heldfolder.h"
#include "progress.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <memory>

class CopyStage;

// One run of cp, mv or rm on folders held open since the user saw them: the child is given
// each path through its held folder ("/proc/self/fd/N/NAME"), each argument as its own bytes
// (never through a shell), so a path stays one argument whatever it holds and a name swapped
// meanwhile changes nothing but the name. What is traced and logged names the paths the user
// saw.
struct FileCommand {
    QByteArray program;
    QList<QByteArray> arguments;      // as the child gets them
    QList<QByteArray> shownArguments; // as the trace shows them
    // The folders the child is given, held for as long as the command lives.
    QList<std::shared_ptr<HeldFolder>> folders;
    // A copy made in a stage first, to take its name once whole.
    std::shared_ptr<CopyStage> stage = {};
    // How far it has come, where that is worth showing.
    Progress progress = {};

    // The program and its shown arguments separated by single blanks, as the debug line shows.
    QByteArray line() const;
    // What the child's paths of held folders read as in its log: the handset paths.
    QList<QPair<QByteArray, QByteArray>> shownNames() const;
};

// cp -a FROM/NAME TO/ (into the stage inside TO when one is given)
FileCommand copyCommand(const HeldFolder &from, const QByteArray &name, const HeldFolder &to,
                        std::shared_ptr<CopyStage> stage);
// mv FROM/NAME TO/ (shows its progress between file systems, where it copies)
FileCommand moveCommand(const HeldFolder &from, const QByteArray &name, const HeldFolder &to);
// mv FOLDER/OLD FOLDER/NEW
FileCommand renameCommand(const HeldFolder &folder, const QByteArray &oldName,
                          const QByteArray &newName);
// rm -rf FOLDER/NAME
FileCommand deleteCommand(const HeldFolder &folder, const QByteArray &name);
