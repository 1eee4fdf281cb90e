/*
 * Builds the file manager's window and turns keys, menu choices and row selections into folder
 * listings. showDir is the centre: it sets the menu for the list mode, reads the folder through a
 * held descriptor, fills the rows and, when the read succeeds, makes that folder the current one.
 * right_action and left_action walk the tree through it and keep row numbers in st, while relist
 * repeats it for the same folder and puts the cursor back. The file operations work on the same
 * listMode, currentDir and shownFolder.
 */
#include "gui.h"

#include "application/zapplication.h"
#include "dialogs.h"
#include "entrypath.h"
#include "folderreader.h"
#include "look/zglobal.h"
#include "platform/am_launcherclient.h"
#include "platform/handsetkeys.h"
#include "platform/handsetroot.h"
#include "widgets/zappinfoarea.h"
#include "widgets/zlistbox.h"
#include "widgets/zoptionsmenu.h"
#include "widgets/zscrollpanel.h"
#include "widgets/zsoftkey.h"

#include <QKeyEvent>

namespace
{

const QString FolderIcon = QStringLiteral("fm_folder_small.bmp");
const QString FileIcon = QStringLiteral("fm_insert_file_small.bmp");
const QString ArrowIcon = QStringLiteral("mp_rt_arrw_unp_nav.k");
// Columns count from 0 across the layout: icon 0, name 1, arrow 2. fillList addresses them by
// these numbers, so the two must change together.
const QString FolderLayout = QStringLiteral("%I%M235%I");
// The check box takes column 0, which moves icon, name and arrow to 1, 2 and 3.
const QString CheckLayout = QStringLiteral("%C%I%M235%I");

// Building row 0 asks for the name of row 8; with eight entries or fewer nothing is asked for
// ahead.
constexpr qsizetype NameFetchAhead = 8;

QRect mapped(QWidget *parent, const QRect &global)
{
    return QRect(parent->mapFromGlobal(global.topLeft()), global.size());
}

} // namespace

GUI::GUI() : ZKbMainWidget(3, nullptr, "file manage")
{
    setAppTitle(QStringLiteral("_File__manager_"));
    // The first listing uses the list, the soft key, the menus and the info area, so they must
    // exist before showDir runs.
    createMain();
    showDir(currentDir, BROWSE);
    connect(listBox, SIGNAL(selected(int)), this, SLOT(obj_selected(int)));
}

GUI::~GUI() = default;

void GUI::createMain()
{
    scrollPanel = new ZScrollPanel(this, nullptr, 0, 62);
    setContentWidget(scrollPanel);
    listBox = new ZListBox(QStringLiteral("%I24%M"), scrollPanel, 0, 40);
    listBox->setGeometry(mapped(scrollPanel, ZGlobal::getSubContentR()));
    // The list takes the keys whenever the panel around it would.
    scrollPanel->setFocusProxy(listBox);
    infoArea = new ZAppInfoArea(scrollPanel, nullptr, 3);
    infoArea->setActivityMode(1);
    infoArea->setGeometry(mapped(scrollPanel, ZGlobal::getAIAR()));

    softKey = new ZSoftKey("CST_2A", this, this);
    softKey->setGeometry(mapped(this, ZGlobal::getCstR()));
    setSoftKey(softKey);
    softKey->setText(ZSoftKey::Left, tr("TXT_RID_SOFTKEY_OPTIONS"));
    softKey->setTextForOptMenuHide(tr("TXT_RID_SOFTKEY_OPTIONS"));
    softKey->setText(ZSoftKey::Right, QStringLiteral("  Exit"));
    softKey->setTextForOptMenuShow(tr("TXT_RID_SOFTKEY_SELECT"), tr("TXT_RID_SOFTKEY_BACK"));

    optMenu = new ZOptionsMenu(ZGlobal::getContentR(false), this, 0, 55);
    manageMenu = new ZOptionsMenu(ZGlobal::getContentR(false), this, 0, 55);
    softKey->setOptMenu(ZSoftKey::Left, optMenu);
    softKey->setClickedSlot(ZSoftKey::Right, this, SLOT(app_quit()));
}

// --- Listing

void GUI::showDir(const QByteArray &path, LISTMODE mode)
{
    // This also sets listMode, which pendingText reads when the header is written below.
    setupOptMenu(mode);
    listBox->clear();
    // The rows are read through the descriptor that is kept afterwards, so list and shownFolder
    // are one folder even if the path comes to name another meanwhile.
    HeldFolder folder = HeldFolder::open(cleanPath(path));
    std::optional<FolderContents> contents = readFolder(folder.fd());
    if (!contents)
        return;
    sortFoldersFirst(contents->entries);
    int folders = 0, files = 0;
    fillList(contents->entries, mode, folders, files);
    // The path has to be copied out before the move takes it from folder. The parameter path may
    // refer to currentDir itself, as in relist, so from here on it no longer gives the old value.
    currentDir = folder.path();
    shownFolder = std::move(folder);
    rewriteHeader(folders, files);
}

void GUI::fillList(const QVector<FolderEntry> &entries, LISTMODE mode, int &folders, int &files)
{
    const QPixmap folderIcon = iconReader.getIcon(FolderIcon, true);
    const QPixmap fileIcon = iconReader.getIcon(FileIcon, true);
    const QPixmap arrowIcon = iconReader.getIcon(ArrowIcon, true);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FolderEntry &entry = entries.at(i);
        // The names lie in memory as the folder read gave them, the rows come sorted: asking
        // for the name a few rows on has it at hand when its row comes.
        if (i + NameFetchAhead < entries.size())
            __builtin_prefetch(entries.at(i + NameFetchAhead).name.constData());
        EntryRow *row;
        if (mode == CHECK_MORE) {
            // The row keeps the raw bytes beside the text it shows: text made from a name that is
            // not valid UTF-8 could not be turned back into that name.
            row = new EntryRow(listBox, CheckLayout, entry.name);
            row->setPixmap(3, arrowIcon);
            row->setPixmap(1, entry.isFolder ? folderIcon : fileIcon);
            row->appendSubItem(2, shownText(entry.name));
        } else if (entry.isFolder) {
            row = new EntryRow(listBox, FolderLayout, entry.name);
            row->setPixmap(2, arrowIcon);
            row->setPixmap(0, folderIcon);
            row->appendSubItem(1, shownText(entry.name));
            ++folders;
        } else if (mode == BROWSE) {
            row = new EntryRow(listBox, QString(), entry.name);
            row->appendSubItem(1, shownText(entry.name));
            row->setPixmap(0, fileIcon);
            ++files;
        } else {
            // In the destination modes a file gets no row and is not counted, since only a folder
            // can take what is pasted.
            continue;
        }
        listBox->insertItem(row);
    }
}

void GUI::rewriteHeader(int folders, int files)
{
    infoArea->removeArea(1);
    infoArea->insertText(1, 0, shownText(currentDir));
    infoArea->removeArea(2);
    infoArea->insertText(2, 0, QStringLiteral("  Folders:"));
    infoArea->insertText(2, 1, QString::number(folders));
    infoArea->insertText(2, 2, QStringLiteral(" Files:"));
    infoArea->insertText(2, 3, QString::number(files));
    infoArea->insertText(2, 4, pendingText());
}

// What waits to be pasted in a destination mode: the name marked, or how many are checked.
QString GUI::pendingText() const
{
    const QString what =
        check_num == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(check_num);
    switch (listMode) {
    case COPY_ONE:
        return QStringLiteral("  Copy: ") + shownText(lastName(markedPath));
    case MOVE_ONE:
        return QStringLiteral("  Move: ") + shownText(lastName(markedPath));
    case COPY_CHECKED:
        return QStringLiteral("  Copy: ") + what;
    case MOVE_CHECKED:
        return QStringLiteral("  Move: ") + what;
    default:
        return QString();
    }
}

// Lists the current folder again with the cursor on the entry named name; when the list has no
// such row, on the row the cursor was on (the last one when the list got shorter).
void GUI::relist(LISTMODE mode, const QByteArray &name)
{
    // Taken before showDir, which clears the list.
    const int row = listBox->currentItem();
    showDir(currentDir, mode);
    for (int i = 0; !name.isNull() && i < listBox->count(); ++i) {
        if (rowName(i) == name) {
            listBox->setCurrentItem(i, false);
            return;
        }
    }
    // With the cursor on row 4 of five and one entry deleted, four rows are left and qMin(4, 3)
    // picks row 3. A negative row means there was no current one, and no cursor is set.
    if (row >= 0 && listBox->count() > 0)
        listBox->setCurrentItem(qMin(row, listBox->count() - 1), false);
}

void GUI::setupOptMenu(LISTMODE mode)
{
    optMenu->clear();
    manageMenu->clear();
    // The soft key lets go of the menu while it is rebuilt and gets it back once it is complete.
    softKey->setOptMenu(ZSoftKey::Left, nullptr);
    // Items are numbered by their place in the menu.
    const auto item = [this](ZOptionsMenu *menu, const char *label, const char *slot) {
        menu->insertItem(QString::fromUtf8(label), nullptr, this, slot, true, menu->count());
    };
    switch (mode) {
    case BROWSE:
        item(optMenu, "Delete", SLOT(del()));
        item(optMenu, "Check more  ", SLOT(check_more()));
        // The submenu takes a place like a plain item: Delete is 0, Check more 1, Manage 2. Its
        // own items count from 0 again.
        optMenu->insertItem(QStringLiteral("Manage"), manageMenu, nullptr, true, optMenu->count());
        item(optMenu, "Fing  ", SLOT(find()));
        item(optMenu, "Create folder  ", SLOT(createDir()));
        item(optMenu, "About ", SLOT(about()));
        item(manageMenu, "Rename   ", SLOT(rename()));
        item(manageMenu, "Copy  ", SLOT(copy()));
        item(manageMenu, " Cut  ", SLOT(move()));
        item(manageMenu, "Info  ", SLOT(attrib()));
        break;
    case COPY_ONE:
    case COPY_CHECKED:
        item(optMenu, "Copy here      ", mode == COPY_ONE ? SLOT(copy_to()) : SLOT(check_copyto()));
        item(optMenu, "Create folder  ", SLOT(createDir()));
        item(optMenu, "Cancel copy ", SLOT(cancel()));
        item(optMenu, "About ", SLOT(about()));
        break;
    case MOVE_ONE:
    case MOVE_CHECKED:
        item(optMenu, "Move here      ", mode == MOVE_ONE ? SLOT(move_to()) : SLOT(check_moveto()));
        item(optMenu, "Create folder  ", SLOT(createDir()));
        item(optMenu, "CancelMoving", SLOT(cancel()));
        item(optMenu, "About ", SLOT(about()));
        break;
    case CHECK_MORE:
        item(optMenu, "Cancel", SLOT(cancel()));
        item(optMenu, "Delete", SLOT(check_del()));
        item(optMenu, "Copy  ", SLOT(check_copy()));
        item(optMenu, " Cut  ", SLOT(check_move()));
        item(optMenu, "SelAll", SLOT(check_all()));
        item(optMenu, "Clean All", SLOT(check_null()));
        break;
    }
    softKey->setOptMenu(ZSoftKey::Left, optMenu);
    listMode = mode;
}

// --- Walking the tree

QByteArray GUI::rowName(int row) const
{
    // The cast holds because fillList puts only EntryRow objects into the list.
    const auto *entry = static_cast<const EntryRow *>(listBox->item(row));
    return entry ? entry->name : QByteArray();
}

QByteArray GUI::getObjName() const
{
    return rowName(listBox->currentItem());
}

// Enters the folder in the same list mode, so a destination can be looked for while an entry waits
// to be pasted. The check list cannot be left this way, as a new listing would drop its rows and
// their checks.
void GUI::right_action(int row)
{
    if (listBox->count() == 0 || listMode == CHECK_MORE || !listBox->item(row))
        return;
    const QByteArray name = rowName(row);
    const QByteArray path = joinPath(currentDir, name);
    if (entryKind(hostPath(path)) == EntryKind::File || refuseOutsideHandset(shownFolder, name))
        return;
    // Pushed before showDir replaces the rows, so that left_action can return to this one.
    st.push(listBox->currentItem());
    showDir(path, listMode);
}

void GUI::left_action()
{
    if (currentDir == "/" || listMode == CHECK_MORE)
        return;
    showDir(parentPath(currentDir), listMode);
    // The stack can be empty: the window starts in /mmc/mmca1, and going up from there leaves a
    // folder that Right never entered.
    if (!st.isEmpty())
        listBox->setCurrentItem(st.pop(), false);
}

void GUI::obj_selected(int row)
{
    // In the check list select only checks and unchecks the row.
    if (!listBox->item(row) || listMode == CHECK_MORE)
        return;
    const QByteArray name = rowName(row);
    const QByteArray path = joinPath(currentDir, name);
    if (entryKind(hostPath(path)) != EntryKind::File || refuseOutsideHandset(shownFolder, name))
        return;
    // The launcher's request carries text: a name that text cannot carry would open another file.
    if (!isUtf8(path)) {
        showError(QStringLiteral("This name cannot be opened  "));
        return;
    }
    AM_LauncherClient::openDocument(QString::fromUtf8(path), QString(), true);
}

// --- Checking rows

void GUI::check_more()
{
    relist(CHECK_MORE, getObjName());
}

void GUI::check_all()
{
    for (int i = 0; i < listBox->count(); ++i)
        listBox->checkItem(i, true);
}

void GUI::check_null()
{
    for (int i = 0; i < listBox->count(); ++i)
        listBox->checkItem(i, false);
}

// The names are held apart from the rows, so they stay usable after a later listing clears the
// list.
QList<QByteArray> GUI::checkedNames() const
{
    QList<QByteArray> names;
    for (const ZListBoxItem *row : listBox->getCheckedItems())
        names << static_cast<const EntryRow *>(row)->name;
    return names;
}

// --- Keys and quitting

void GUI::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case HandsetKey::Left:
        left_action();
        break;
    case HandsetKey::Right:
        right_action(listBox->currentItem());
        break;
    case HandsetKey::Red:
    case HandsetKey::Clear:
        app_quit();
        break;
    default:
        break;
    }
}

// Reached from the right soft key and from the Red and Clear keys.
void GUI::app_quit()
{
    if (askYesNo(QStringLiteral("  Exit"), QStringLiteral("   You are sure?   ")))
        ZApplication::exit(0);
}

// --- Links out of the simulated handset

bool GUI::refuseOutsideHandset(const HeldFolder &folder, const QByteArray &name)
{
    // The check goes through the held folder, not currentDir, so it judges the entry in the folder
    // the user saw. True means the note was shown and the caller must stop.
    if (liesInsideHandset(folder.childPath(name), Unresolvable::Inside))
        return false;
    showError(QStringLiteral("It leads outside the handset  "));
    return true;
}
