#include "filecommand.h"

#include "copystage.h"
#include "entrypath.h"

#include <sys/stat.h>

QByteArray FileCommand::line() const
{
    QByteArray text = program;
    for (const QByteArray &argument : shownArguments)
        text += ' ' + argument;
    return text;
}

QList<QPair<QByteArray, QByteArray>> FileCommand::shownNames() const
{
    QList<QPair<QByteArray, QByteArray>> names;
    const auto named = [&names](const QByteArray &child, const QByteArray &folder) {
        names.append({child + '/', folder == "/" ? folder : folder + '/'});
    };
    // The stage's path starts with its folder's: it is rewritten first.
    if (stage)
        named(folders.last()->childPath(stage->folderName()), stage->destinationPath());
    for (const std::shared_ptr<HeldFolder> &folder : folders)
        named(folder->childPath(), folder->path());
    return names;
}

namespace
{
std::shared_ptr<HeldFolder> held(const HeldFolder &folder)
{
    return std::make_shared<HeldFolder>(folder.duplicate());
}

// The trace names the handset paths the user sees, as the command line would on a device.
QByteArray shownEntry(const HeldFolder &folder, const QByteArray &name)
{
    return joinPath(folder.path(), name);
}

QByteArray shownFolder(const HeldFolder &folder)
{
    return folder.path() == "/" ? QByteArray("/") : folder.path() + '/';
}
} // namespace

FileCommand copyCommand(const HeldFolder &from, const QByteArray &name, const HeldFolder &to,
                        std::shared_ptr<CopyStage> stage)
{
    FileCommand command{"cp", {}, {"-a", shownEntry(from, name), shownFolder(to)}, {held(from)}};
    std::shared_ptr<HeldFolder> into = held(to);
    const QByteArray destination = into->childPath(stage ? stage->folderName() : QByteArray());
    command.arguments = {"-a", command.folders[0]->childPath(name), destination + '/'};
    command.folders << into;
    command.progress =
        Progress::ofCopy(from, name, to, stage ? stage->folderName() + '/' + name : name);
    command.stage = std::move(stage);
    return command;
}

FileCommand moveCommand(const HeldFolder &from, const QByteArray &name, const HeldFolder &to)
{
    FileCommand command{
        "mv", {}, {shownEntry(from, name), shownFolder(to)}, {held(from), held(to)}};
    command.arguments = {command.folders[0]->childPath(name),
                         command.folders[1]->childPath() + '/'};
    struct stat a, b;
    if (::fstat(from.fd(), &a) == 0 && ::fstat(to.fd(), &b) == 0 && a.st_dev != b.st_dev)
        command.progress = Progress::ofCopy(from, name, to, name);
    return command;
}

FileCommand renameCommand(const HeldFolder &folder, const QByteArray &oldName,
                          const QByteArray &newName)
{
    FileCommand command{
        "mv", {}, {shownEntry(folder, oldName), shownEntry(folder, newName)}, {held(folder)}};
    command.arguments = {command.folders[0]->childPath(oldName),
                         command.folders[0]->childPath(newName)};
    return command;
}

FileCommand deleteCommand(const HeldFolder &folder, const QByteArray &name)
{
    FileCommand command{"rm", {}, {"-rf", shownEntry(folder, name)}, {held(folder)}};
    command.arguments = {"-rf", command.folders[0]->childPath(name)};
    command.progress = Progress::ofDelete(folder, name);
    return command;
}
