#pragma once

#include "folderreader.h"
#include "heldfolder.h"
#include "look/res_icon_reader.h"
#include "widgets/zkbmainwidget.h"
#include "widgets/zlistitem.h"

#include <QByteArray>
#include <QStack>
#include <QString>

#include <array>

class QKeyEvent;
class ZAppInfoArea;
class ZListBox;
class ZOptionsMenu;
class ZScrollPanel;
class ZSoftKey;

// A row of the folder list: the entry's name as the folder holds it (the row shows it as text).
class EntryRow : public ZListBoxItem
{
public:
    EntryRow(ZListBox *list, const QString &layout, const QByteArray &name)
        : ZListBoxItem(list, layout), name(name)
    {
    }
    const QByteArray name;
};

// What getattrib reports of an entry: local times split into fields, and the size in the unit
// that sizeInMB names.
struct AttribInfo {
    int createdYear, createdMonth, createdDay;
    int changedYear, changedMonth, changedDay;
    int size; // KB or MB (sizeInMB); 0 for anything but a regular file
    int createdHour, createdMinute, createdSecond;
    int changedHour, changedMinute, changedSecond;
};

// The file manager's one window: the entries of one folder, walked with Left and Right, and
// the options menu of the list mode with the file operations, the search and the notes.
// Paths are handset paths kept as bytes (entrypath.h).
class GUI : public ZKbMainWidget
{
    Q_OBJECT
public:
    enum LISTMODE {
        BROWSE = 0,       // folders, then files
        COPY_ONE = 1,     // folders only: where to copy the marked entry
        MOVE_ONE = 2,     // folders only: where to move the marked entry
        CHECK_MORE = 3,   // folders and files with check boxes
        COPY_CHECKED = 4, // folders only: where to copy the checked entries
        MOVE_CHECKED = 5, // folders only: where to move the checked entries
    };
    Q_ENUM(LISTMODE)

    // checkedPaths holds at most this many entries.
    static constexpr int MaxChecked = 100;

    GUI();
    ~GUI() override;

    // The name of the current row; null when the list has no current row.
    QByteArray getObjName() const;
    bool isValidFileName(QString &name);
    AttribInfo getattrib(const QByteArray &path);

public Q_SLOTS:
    void obj_selected(int row);
    void showDir(const QByteArray &path, GUI::LISTMODE mode);
    void right_action(int row);
    void left_action();
    void setupOptMenu(GUI::LISTMODE mode);
    void rename();
    void del();
    void copy();
    void move();
    void copy_to();
    void move_to();
    void createDir();
    void about();
    void cancel();
    void check_all();
    void check_more();
    void check_null();
    void check_del();
    void check_copy();
    void check_copyto();
    void check_move();
    void check_moveto();
    void attrib();
    void app_quit();
    void find();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createMain();
    void fillList(const QVector<FolderEntry> &entries, LISTMODE mode, int &folders, int &files);
    void rewriteHeader(int folders, int files);
    QString pendingText() const;
    void relist(LISTMODE mode, const QByteArray &name);
    QByteArray rowName(int row) const;
    QList<QByteArray> checkedNames() const;

    void markOne(LISTMODE mode);
    void pasteMarked(bool moving);
    void markChecked(LISTMODE mode);
    void pasteChecked(bool moving);
    enum class Paste { Ran, Stopped, Declined, InThisFolder, IntoItself };
    Paste pasteEntry(const HeldFolder &from, const QByteArray &name, bool moving,
                     const QString &waitText);
    void showRefused(Paste outcome, const QList<QByteArray> &names);
    void clearMarks();

    // Shows a note when the entry named name in the folder leads outside the handset.
    bool refuseOutsideHandset(const HeldFolder &folder, const QByteArray &name);

    RES_ICON_Reader iconReader;
    std::array<QByteArray, MaxChecked> checkedPaths; // free slots hold null arrays
    ZScrollPanel *scrollPanel = nullptr;
    ZListBox *listBox = nullptr;
    ZSoftKey *softKey = nullptr;
    ZAppInfoArea *infoArea = nullptr;
    ZOptionsMenu *optMenu = nullptr;
    ZOptionsMenu *manageMenu = nullptr;
    QByteArray currentDir = "/mmc/mmca1";
    QByteArray markedPath; // empty when nothing is marked
    // The folders the list shows, the marked entry lies in and the checked entries lie in,
    // held from when the user saw them to the act.
    HeldFolder shownFolder;
    HeldFolder markedFolder;
    HeldFolder checkedFolder;
    LISTMODE listMode = BROWSE;
    bool sizeInMB = false; // unit of the last size getattrib computed

    int check_num = 0; // entries stored in checkedPaths
    QStack<int> st;    // rows remembered on entering a folder, popped on leaving it
};
