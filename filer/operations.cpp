// The file operations of the window: marking and pasting, deleting, renaming and creating
// folders. Each command runs through the waiting pop-up deathDlg; the folder is listed again
// afterwards.

#include "gui.h"

#include "deathdlg.h"
#include "dialogs.h"
#include "entrypath.h"
#include "widgets/zlistbox.h"

#include <QMap>
#include <QStringList>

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

// Names for a note: up to three, then how many more.
QString namesForNote(const QList<QByteArray> &names)
{
    constexpr int Shown = 3;
    QStringList shown;
    for (const QByteArray &name : names.mid(0, Shown))
        shown << shownText(name);
    QString text = shown.join(QStringLiteral(", "));
    if (names.size() > Shown)
        text += QStringLiteral(" and %1 more").arg(names.size() - Shown);
    return text;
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
    // Back on the entry marked when it is in this folder, otherwise where the cursor is.
    const QByteArray marked = markedPath;
    const QByteArray name =
        !marked.isEmpty() && parentPath(marked) == currentDir ? lastName(marked) : getObjName();
    clearMarks();
    relist(BROWSE, name);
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
    relist(mode, name);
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
    const QByteArray name = lastName(markedPath);
    Paste outcome = Paste::Declined;
    if (askYesNo(copyTitle(moving), question))
        outcome = pasteEntry(markedPath, moving, WaitText);
    showRefused(outcome, {name});
    markedPath.clear();
    relist(BROWSE, outcome == Paste::Ran ? name : getObjName());
}

// Pastes source into currentDir. An entry already in this folder, or a folder put into itself
// or below itself, runs nothing (the caller tells the user); an entry of the same name there
// is replaced only when the user agrees.
GUI::Paste GUI::pasteEntry(const QByteArray &source, bool moving, const QString &waitText)
{
    const QByteArray name = lastName(source);
    const QByteArray sourceFolder = realPath(hostPath(parentPath(source)));
    const QByteArray destination = realPath(hostPath(currentDir));
    if (!sourceFolder.isEmpty() && !destination.isEmpty()) {
        if (sourceFolder == destination)
            return Paste::InThisFolder;
        struct stat st;
        const QByteArray resolvedSource = joinPath(sourceFolder, name);
        if (::lstat(resolvedSource.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
            isWithin(destination, resolvedSource))
            return Paste::IntoItself;
        const QByteArray target = joinPath(currentDir, name);
        const QByteArray targetHost = hostPath(target);
        if (entryExists(targetHost)) {
            // cp merges a folder into one of its name and writes through the links it meets
            // there; the refusal shows its own note.
            if (!moving && refuseLinksOutsideHandset(target))
                return Paste::Declined;
            if (!askYesNo(copyTitle(moving),
                          QStringLiteral("Replace ") + shownText(name) + QStringLiteral(" ?")))
                return Paste::Declined;
            // A link of the name is replaced itself; cp would write into what it names.
            if (!moving && isLink(targetHost) && ::unlink(targetHost.constData()) != 0) {
                showError(QStringLiteral("This name cannot be replaced  "));
                return Paste::Declined;
            }
        }
    }
    run(waitText, moving ? moveCommand(source, currentDir) : copyCommand(source, currentDir));
    return Paste::Ran;
}

// One note for the entries a paste refused for the same reason.
void GUI::showRefused(Paste outcome, const QList<QByteArray> &names)
{
    if (names.isEmpty())
        return;
    if (outcome == Paste::InThisFolder)
        showError(namesForNote(names) + QStringLiteral(": in this folder already  "));
    else if (outcome == Paste::IntoItself)
        showError(namesForNote(names) + QStringLiteral(": a folder cannot go into itself  "));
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
    relist(mode, getObjName());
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
    QByteArray firstPasted = getObjName();
    QMap<Paste, QList<QByteArray>> refused;
    if (askYesNo(copyTitle(moving), pasteQuestion(moving))) {
        bool pasted = false;
        for (int i = 0; i < check_num; ++i) {
            const QByteArray &source = checkedPaths[size_t(i)];
            if (source.isNull() || refuseOutsideHandset(source))
                continue;
            const Paste outcome =
                pasteEntry(source, moving, QStringLiteral("Copying.....") + shownText(source));
            if (outcome == Paste::Ran && !pasted)
                firstPasted = lastName(source);
            pasted = pasted || outcome == Paste::Ran;
            refused[outcome] << lastName(source);
        }
    }
    showRefused(Paste::InThisFolder, refused.value(Paste::InThisFolder));
    showRefused(Paste::IntoItself, refused.value(Paste::IntoItself));
    clearMarks();
    relist(BROWSE, firstPasted);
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
    relist(BROWSE, QByteArray());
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
    relist(BROWSE, getObjName());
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
    if (newName.toUtf8() == name)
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
    relist(listMode, newName.toUtf8());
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
        relist(listMode, name.toUtf8());
    else
        showError(QStringLiteral("Do not create a folder"));
}
