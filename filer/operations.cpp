// The file operations of the window: marking and pasting, deleting, renaming and creating
// folders. Each command runs through the waiting pop-up deathDlg; the folder is listed again
// afterwards.

#include "gui.h"

#include "deathdlg.h"
#include "dialogs.h"
#include "entrypath.h"
#include "zlistbox.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QString WaitText = QStringLiteral(" Wait ..... ");

QString copyTitle(bool moving)
{
    return moving ? QStringLiteral(" Cut  ") : QStringLiteral("Copy  ");
}

QString pasteQuestion(bool moving)
{
    return moving ? QStringLiteral("             Cut  ") : QStringLiteral("!           Copy  ");
}

// Runs the command through a waiting pop-up over the window.
void run(const QString &text, const FileCommand &command)
{
    auto *runner = new deathDlg(QString(), text, command);
    runner->exec();
    delete runner;
}

// Whether folder is path itself or lies below it, judged on the resolved paths.
bool isWithin(const QByteArray &folder, const QByteArray &path)
{
    return folder == path || folder.startsWith(path + '/');
}

} // namespace

bool GUI::isValidFileName(QString &name)
{
    const QByteArray bytes = name.toUtf8();
    if (bytes.isEmpty())
        return false;
    for (const char c : bytes) {
        if (std::strchr("\"*/:<>?\\|", c) && c != 0)
            return false;
    }
    return true;
}

void GUI::clearMarks()
{
    checkedPaths.fill(QByteArray());
    check_num = 0;
    markedPath.clear();
}

void GUI::cancel()
{
    clearMarks();
    showDir(currentDir, BROWSE);
}

// --- One entry

void GUI::copy()
{
    markOne(COPY_ONE);
}

void GUI::move()
{
    markOne(MOVE_ONE);
}

void GUI::markOne(LISTMODE mode)
{
    const QByteArray name = getObjName();
    if (name.isNull()) {
        markedPath.clear();
        return;
    }
    const QByteArray path = joinPath(currentDir, name);
    if (refuseOutsideHandset(path))
        return;
    markedPath = path;
    showDir(currentDir, mode);
}

void GUI::copy_to()
{
    pasteMarked(false);
}

void GUI::move_to()
{
    pasteMarked(true);
}

void GUI::pasteMarked(bool moving)
{
    if (markedPath.isEmpty())
        return;
    const QString question = pasteQuestion(moving) + shownText(markedPath) +
                             QStringLiteral(" -> ") + shownText(currentDir) + QStringLiteral(" ?");
    if (askYesNo(copyTitle(moving), question))
        pasteEntry(markedPath, moving, WaitText);
    markedPath.clear();
    showDir(currentDir, BROWSE);
}

// Pastes source into currentDir. An entry already in this folder, or a folder put into itself
// or below itself, runs nothing; an entry of the same name there is replaced only when the
// user agrees.
void GUI::pasteEntry(const QByteArray &source, bool moving, const QString &waitText)
{
    const QByteArray name = lastName(source);
    const QByteArray sourceFolder = realPath(hostPath(parentPath(source)));
    const QByteArray destination = realPath(hostPath(currentDir));
    if (sourceFolder.isEmpty() || destination.isEmpty()) {
        run(waitText, moving ? moveCommand(source, currentDir) : copyCommand(source, currentDir));
        return;
    }
    if (sourceFolder == destination) {
        showError(QStringLiteral("It is in this folder already  "));
        return;
    }
    struct stat st;
    const QByteArray resolvedSource = joinPath(sourceFolder, name);
    if (::lstat(resolvedSource.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        isWithin(destination, resolvedSource)) {
        showError(QStringLiteral("A folder cannot go into itself  "));
        return;
    }
    const QByteArray target = joinPath(currentDir, name);
    const QByteArray targetHost = hostPath(target);
    if (entryExists(targetHost)) {
        // cp merges a folder into one of its name and writes through the links it meets there.
        if (!moving && refuseLinksOutsideHandset(target))
            return;
        if (!askYesNo(copyTitle(moving),
                      QStringLiteral("Replace ") + shownText(name) + QStringLiteral(" ?")))
            return;
        // A link of the name is replaced itself; cp would write into what it names.
        if (!moving && isLink(targetHost) && ::unlink(targetHost.constData()) != 0) {
            showError(QStringLiteral("This name cannot be replaced  "));
            return;
        }
    }
    run(waitText, moving ? moveCommand(source, currentDir) : copyCommand(source, currentDir));
}

// --- Checked entries

void GUI::check_copy()
{
    markChecked(COPY_CHECKED);
}

void GUI::check_move()
{
    markChecked(MOVE_CHECKED);
}

void GUI::markChecked(LISTMODE mode)
{
    const QList<QByteArray> names = checkedNames();
    if (names.size() > MaxChecked) {
        showError(QStringLiteral("At most %1 entries can be marked  ").arg(MaxChecked));
        return;
    }
    for (const QByteArray &name : names)
        checkedPaths[size_t(check_num++)] = joinPath(currentDir, name);
    showDir(currentDir, mode);
}

void GUI::check_copyto()
{
    pasteChecked(false);
}

void GUI::check_moveto()
{
    pasteChecked(true);
}

void GUI::pasteChecked(bool moving)
{
    if (askYesNo(copyTitle(moving), pasteQuestion(moving))) {
        for (int i = 0; i < check_num; ++i) {
            const QByteArray &source = checkedPaths[size_t(i)];
            if (source.isNull() || refuseOutsideHandset(source))
                continue;
            pasteEntry(source, moving, QStringLiteral("Copying.....") + shownText(source));
        }
    }
    clearMarks();
    showDir(currentDir, BROWSE);
}

// --- Deleting

void GUI::del()
{
    const QByteArray name = getObjName();
    if (name.isNull())
        return;
    const QByteArray path = joinPath(currentDir, name);
    if (refuseOutsideHandset(path))
        return;
    if (!askYesNo(QStringLiteral("Delete"),
                  QStringLiteral("            Delete") + shownText(path) + QStringLiteral("?")))
        return;
    run(WaitText, deleteCommand(path));
    showDir(currentDir, BROWSE);
}

void GUI::check_del()
{
    const QList<QByteArray> names = checkedNames();
    if (askYesNo(QStringLiteral("Delete"), QStringLiteral("To delete?         "))) {
        for (const QByteArray &name : names) {
            const QByteArray path = joinPath(currentDir, name);
            if (refuseOutsideHandset(path))
                continue;
            run(QStringLiteral("Delete...   ") + shownText(path), deleteCommand(path));
        }
    }
    showDir(currentDir, BROWSE);
}

// --- Renaming and creating

void GUI::rename()
{
    const QByteArray name = getObjName();
    if (name.isNull())
        return;
    const QByteArray oldPath = joinPath(currentDir, name);
    if (refuseOutsideHandset(oldPath))
        return;
    QString newName;
    const QString text = QStringLiteral("   directory:") + shownText(currentDir) +
                         QStringLiteral("\nCurrent name: ") + shownText(name);
    if (!askLine(QStringLiteral("Rename   "), text, shownText(name), false, newName))
        return;
    if (!isValidFileName(newName)) {
        showError(QStringLiteral("Illegal characters!!!      "));
        return;
    }
    const QByteArray newPath = joinPath(currentDir, newName.toUtf8());
    // mv would replace a file of that name, or move the entry into a folder of that name.
    if (entryExists(hostPath(newPath))) {
        showError(QStringLiteral("This name exists already  "));
        return;
    }
    run(WaitText, renameCommand(oldPath, newPath));
    showDir(currentDir, listMode);
}

void GUI::createDir()
{
    QString name;
    if (!askLine(QStringLiteral("Create folder  "),
                 QStringLiteral("   directory:") + shownText(currentDir), QString(), true, name))
        return;
    if (!isValidFileName(name)) {
        showError(QStringLiteral("Illegal characters!!!      "));
        return;
    }
    const QByteArray host = hostPath(joinPath(currentDir, name.toUtf8()));
    ::mkdir(host.constData(), 0777);
    if (entryKind(host) == EntryKind::Folder)
        showDir(currentDir, listMode);
    else
        showError(QStringLiteral("Do not create a folder"));
}
