#pragma once

#include "dialogs/mybasedlg.h"
#include "widgets/zlistitem.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <sys/types.h>

class ZListBox;
class ZScrollPanel;
class ZSoftKey;

// A result row: the full path of a match, as bytes (the row shows it as text).
class ResultRow : public ZListBoxItem
{
public:
    ResultRow(ZListBox *list, const QByteArray &path)
        : ZListBoxItem(list, QStringLiteral("%M2350")), path(path)
    {
    }
    const QByteArray path;
};

// The search dialog: walks the tree below startDir depth first while it is built, listing
// every entry whose name holds the pattern (ignoring case) by its full path; selecting a file
// opens it. Folder links are followed, but every folder (device and inode) is walked once, so
// a link back to an ancestor ends the walk; links leading outside the simulated handset are not
// walked.
class searchUI : public MyBaseDlg
{
    Q_OBJECT
public:
    searchUI(const QByteArray &startDir, const QString &pattern);
    ~searchUI() override;

public Q_SLOTS:
    void find(const QByteArray &folder);
    void obj_selected(int row);

private:
    ZScrollPanel *scrollPanel = nullptr;
    ZListBox *listBox = nullptr;
    ZSoftKey *softKey = nullptr;
    QByteArray startDir;
    ZListBoxItem *lastItem = nullptr;
    QString pattern;
    QByteArray foldedPattern; // foldedKey of the pattern

    QSet<QPair<dev_t, ino_t>> walked;
};
