/*
 * Asks for a pattern, searches the folder tree for it and lists the matches in a dialog. GUI::find
 * builds the searchUI, whose constructor lays out the widgets and then runs the whole search, so
 * exec opens with the list already filled. Each match becomes a ResultRow, and obj_selected takes
 * the path to open from that row.
 */
#include "searchui.h"

#include "dialogs.h"
#include "entrypath.h"
#include "folderreader.h"
#include "gui.h"
#include "look/zglobal.h"
#include "platform/am_launcherclient.h"
#include "widgets/zlistbox.h"
#include "widgets/zscrollpanel.h"
#include "widgets/zsoftkey.h"

#include <cstdio>

namespace
{

void trace(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
}

} // namespace

void GUI::find()
{
    QString pattern;
    if (!askLine(QStringLiteral("Fing  "),
                 QStringLiteral("   directory:") + shownText(currentDir) +
                     QStringLiteral("\nA lot of files                "),
                 QString(), false, pattern))
        return;
    auto *search = new searchUI(currentDir, pattern);
    search->exec();
    delete search;
}

searchUI::searchUI(const QByteArray &startDir, const QString &pattern)
    : startDir(startDir), pattern(pattern), foldedPattern(foldedKey(pattern))
{
    trace("gouzao" + startDir + '\n');
    setAppTitle(QStringLiteral("Fing  "));
    scrollPanel = new ZScrollPanel(this, nullptr, 0, 62);
    setContentWidget(scrollPanel);
    listBox = new ZListBox(QStringLiteral("%M"), scrollPanel, 0, 40);
    // Deep results differ at their end: the name.
    listBox->setElideMode(Qt::ElideLeft);
    const QRect content = ZGlobal::getContentR(false);
    listBox->setGeometry(QRect(scrollPanel->mapFromGlobal(content.topLeft()), content.size()));

    softKey = new ZSoftKey("CST_2A", this, this);
    setCSTWidget(softKey);
    const QRect keys = ZGlobal::getCstR();
    softKey->setGeometry(QRect(mapFromGlobal(keys.topLeft()), keys.size()));
    softKey->setText(ZSoftKey::Left, QStringLiteral("666666"));
    softKey->setText(ZSoftKey::Right, QStringLiteral("Cancel"));
    softKey->setClickedSlot(ZSoftKey::Left, this, SLOT(accept()));
    softKey->setClickedSlot(ZSoftKey::Right, this, SLOT(accept()));

    connect(listBox, SIGNAL(selected(int)), this, SLOT(obj_selected(int)));
    // Comes last because the search inserts its rows into listBox.
    find(startDir);
}

searchUI::~searchUI() = default;

void searchUI::find(const QByteArray &folder)
{
    trace("start find\n");
    std::optional<FolderContents> contents = readFolder(hostPath(folder));
    if (!contents || walked.contains({contents->device, contents->inode}))
        return;
    // Recorded before descending, so that a link back to this folder, met further down, already
    // finds it here.
    walked.insert({contents->device, contents->inode});
    for (const auto &[folded, entry] : sortedIgnoringCase(std::move(contents->entries))) {
        // Most entries are files that do not match: their path is never made.
        const bool matches = folded.contains(foldedPattern);
        // With the pattern "map", a file "notes.txt" is dropped here, but a folder "notes" goes
        // on, since matches may lie inside it.
        if (!entry.isFolder && !matches)
            continue;
        const QByteArray path = folder + '/' + entry.name;
        // The descent comes before the folder's own row, so matches inside a folder are listed
        // above it. Only links need the check for leading outside.
        if (entry.isFolder && !(entry.isLink && leadsOutsideHandset(path)))
            find(path);
        if (matches) {
            lastItem = new ResultRow(listBox, path);
            lastItem->appendSubItem(0, shownText(path));
            listBox->insertItem(lastItem);
        }
    }
}

void searchUI::obj_selected(int row)
{
    // The cast holds because find inserts nothing but ResultRow objects.
    const auto *result = static_cast<const ResultRow *>(listBox->item(row));
    if (!result)
        return;
    trace("am" + result->path + '\n');
    // Checked again at selection, as the entry may have changed since the search. A folder's row
    // does nothing.
    if (entryKind(hostPath(result->path)) != EntryKind::File || leadsOutsideHandset(result->path))
        return;
    // Bytes that are not UTF-8 would be replaced in the QString below, and the path would no
    // longer name this file.
    if (!isUtf8(result->path)) {
        showError(QStringLiteral("This name cannot be opened  "));
        return;
    }
    AM_LauncherClient::openDocument(QString::fromUtf8(result->path), QString(), true);
}
