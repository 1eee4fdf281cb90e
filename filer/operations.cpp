// The file operations of the window: marking and pasting, deleting, renaming and creating
// folders. Each command runs through the waiting pop-up deathDlg; the folder is listed again
// afterwards.

#include "gui.h"

#include "copystage.h"
#include "deathdlg.h"
#include "dialogs.h"
#include "entrypath.h"
#include "widgets/zlistbox.h"

#include <QMap>
#include <QStringList>

#include <cstring>
#include <fcntl.h>
#include <optional>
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

// Runs the command through a waiting pop-up over the window; false when the user stopped it.
bool run(const QString &text, const FileCommand &command)
{
    auto *runner = new deathDlg(QString(), text, command);
    runner->exec();
    const bool stopped = runner->wasStopped();
    delete runner;
    return !stopped;
}

// Says what the user stopped: what was done before stays, the rest was not done.
void showStopped(const QString &doing, const QByteArray &name)
{
    showNote(QStringLiteral("Stopped"),
             QStringLiteral("Stopped while %1 %2  ").arg(doing, shownText(name)),
             QStringLiteral("info_pop.bmp"));
}

QString pasting(bool moving)
{
    return moving ? QStringLiteral("moving") : QStringLiteral("copying");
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

// What the entry named name in the folder is, itself (a link is a link); nothing when there is
// no such entry.
std::optional<mode_t> entryType(const HeldFolder &folder, const QByteArray &name)
{
    struct stat st;
    if (::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return st.st_mode & S_IFMT;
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
    markedFolder = HeldFolder();
    checkedFolder = HeldFolder();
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
    if (refuseOutsideHandset(shownFolder, name))
        return;
    markedPath = joinPath(currentDir, name);
    markedFolder = shownFolder.duplicate();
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
        outcome = pasteEntry(markedFolder, name, moving, WaitText);
    showRefused(outcome, {name});
    if (outcome == Paste::Stopped)
        showStopped(pasting(moving), name);
    markedPath.clear();
    // On the entry pasted, or on the one marked when it is in this folder already.
    const bool here = outcome == Paste::Ran || outcome == Paste::InThisFolder;
    relist(BROWSE, here ? name : getObjName());
}

// Pastes the entry named name of the folder from into the folder shown. An entry already in
// this folder, or a folder put into itself or below itself, runs nothing (the caller tells the
// user); an entry of the same name there is replaced only when the user agrees. Nothing is
// written through a link at the destination: a link of the name is replaced as an entry, and a
// folder merged into one of its name must hold no link.
GUI::Paste GUI::pasteEntry(const HeldFolder &from, const QByteArray &name, bool moving,
                           const QString &waitText)
{
    const HeldFolder &to = shownFolder;
    if (from.isSameFolder(to))
        return Paste::InThisFolder;
    if (to.liesWithin(from, name))
        return Paste::IntoItself;
    const std::optional<mode_t> target = entryType(to, name);
    const bool merging = !moving && target == S_IFDIR && entryType(from, name) == S_IFDIR;
    if (target) {
        if (merging && holdsLink(to.fd(), name)) {
            showError(QStringLiteral("It holds links  "));
            return Paste::Declined;
        }
        if (!askYesNo(copyTitle(moving),
                      QStringLiteral("Replace ") + shownText(name) + QStringLiteral(" ?")))
            return Paste::Declined;
        // mv would move the entry into the folder a link of the name leads to.
        if (moving && target == S_IFLNK && ::unlinkat(to.fd(), name.constData(), 0) != 0) {
            showError(QStringLiteral("This name cannot be replaced  "));
            return Paste::Declined;
        }
    }
    if (moving)
        return run(waitText, moveCommand(from, name, to)) ? Paste::Ran : Paste::Stopped;
    // A folder merged into one of its name is copied in place; anything else is copied whole
    // first and then takes the name. Where no stage can be made, cp says why it cannot copy.
    const std::shared_ptr<CopyStage> stage =
        merging ? nullptr : CopyStage::make(to, name, target.has_value());
    return run(waitText, copyCommand(from, name, to, stage)) ? Paste::Ran : Paste::Stopped;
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
    checkedFolder = shownFolder.duplicate();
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
    QMap<Paste, QList<QByteArray>> outcomes;
    if (askYesNo(copyTitle(moving), pasteQuestion(moving))) {
        for (int i = 0; i < check_num; ++i) {
            const QByteArray &source = checkedPaths[size_t(i)];
            if (source.isNull() || refuseOutsideHandset(checkedFolder, lastName(source)))
                continue;
            const Paste outcome = pasteEntry(checkedFolder, lastName(source), moving,
                                             QStringLiteral("Copying.....") + shownText(source));
            if (outcome == Paste::Stopped) {
                showStopped(pasting(moving), lastName(source));
                break;
            }
            outcomes[outcome] << lastName(source);
        }
    }
    showRefused(Paste::InThisFolder, outcomes.value(Paste::InThisFolder));
    showRefused(Paste::IntoItself, outcomes.value(Paste::IntoItself));
    // On the first entry pasted, else on the first that is in this folder already.
    const QList<QByteArray> here = outcomes.value(Paste::Ran) + outcomes.value(Paste::InThisFolder);
    const QByteArray current = here.isEmpty() ? getObjName() : here.first();
    clearMarks();
    relist(BROWSE, current);
}

// --- Deleting

void GUI::del()
{
    const QByteArray name = getObjName();
    if (name.isNull())
        return;
    const QByteArray path = joinPath(currentDir, name);
    if (refuseOutsideHandset(shownFolder, name))
        return;
    if (!askYesNo(QStringLiteral("Delete"),
                  QStringLiteral("            Delete") + shownText(path) + QStringLiteral("?")))
        return;
    if (!run(WaitText, deleteCommand(shownFolder, name)))
        showStopped(QStringLiteral("deleting"), name);
    relist(BROWSE, QByteArray());
}

void GUI::check_del()
{
    const QList<QByteArray> names = checkedNames();
    if (askYesNo(QStringLiteral("Delete"), QStringLiteral("To delete?         "))) {
        for (const QByteArray &name : names) {
            const QByteArray path = joinPath(currentDir, name);
            if (refuseOutsideHandset(shownFolder, name))
                continue;
            if (!run(QStringLiteral("Delete...   ") + shownText(path),
                     deleteCommand(shownFolder, name))) {
                showStopped(QStringLiteral("deleting"), name);
                break;
            }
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
    if (refuseOutsideHandset(shownFolder, name))
        return;
    QString newName;
    const QString text = QStringLiteral("   directory:") + shownText(currentDir) +
                         QStringLiteral("\nCurrent name: ") + shownText(name);
    if (!askLine(QStringLiteral("Rename   "), text, QString::fromUtf8(name), false, newName))
        return;
    if (newName.toUtf8() == name)
        return;
    if (!isValidFileName(newName)) {
        showError(QStringLiteral("Illegal characters!!!      "));
        return;
    }
    // mv would replace a file of that name, or move the entry into a folder of that name.
    if (entryType(shownFolder, newName.toUtf8())) {
        showError(QStringLiteral("This name exists already  "));
        return;
    }
    run(WaitText, renameCommand(shownFolder, name, newName.toUtf8()));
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
    const QByteArray made = name.toUtf8();
    ::mkdirat(shownFolder.fd(), made.constData(), 0777);
    struct stat st;
    if (::fstatat(shownFolder.fd(), made.constData(), &st, 0) == 0 && S_ISDIR(st.st_mode))
        relist(listMode, name.toUtf8());
    else
        showError(QStringLiteral("Do not create a folder"));
}
