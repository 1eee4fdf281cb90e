#pragma once

#include "model/processcontrol.h"
#include "model/task.h"
#include "widgets/zkbmainwidget.h"

#include <initializer_list>

class Catalogue;
class InfoPanel;
class QTimer;
class ZLanguage;
class ZListBox;
class ZNavTabWidget;
class ZOptionsMenu;
class ZSettings;
class ZSoftKey;

// The task manager's main window: the process list beside the load panel on the first page,
// the favourites on the second, an options menu for the current page on the left soft key and
// Quit on the right one. Built, filled and shown by its constructor.
class Kestrel : public ZKbMainWidget
{
    Q_OBJECT
public:
    Kestrel(ZSettings &settings, ZLanguage &language, const Catalogue &catalogue);
    ~Kestrel() override;

    // How often and how long the window looks whether an application asked to quit has gone.
    ExitWatch::Pace quitPace;

public Q_SLOTS:
    void about();
    void lbProcSel(int index);
    void lbAppSel(int index);
    void slotRaise();
    void slotReturnToIdle(int n);
    void menu_procShow();
    void menu_procQuit();
    void menu_procKill();
    void menu_procInfo();
    void menu_procPrioritet();
    void menu_appSetting();
    void menu_appDel();
    void menu_appAdd();
    void menu_appRen();
    void slotPageChanged(QWidget *page);
    void Quit();
    void slotUpdate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateWindow();
    void buildTaskMenu();
    void buildAppMenu();
    struct MenuItem {
        QString text;
        const char *icon = nullptr;
        const char *slot = nullptr; // null: a separator
    };
    void newMenu(std::initializer_list<MenuItem> items);
    void attachMenu();
    void applyListFonts();
    // After the settings dialog was accepted: fonts, colours, both lists anew.
    void reapplySettings();
    void showList();
    // Scan, catalogue names and icons, the rows with the cursor on the top one.
    void fillProcList();
    void showInfo();
    // The favourites anew, the cursor on the favourite of slot; when that is not listed, on the
    // row at fallbackRow (the favourite after one deleted), or the last favourite.
    void rebuildAppList(int slot = -1, int fallbackRow = 0);
    // The slots of the favourite rows, in list order.
    QList<int> listedSlots() const;
    void minimizeAll(bool raisePhone = true);
    void showApp(int pid);
    // The process id of the current process row, 0 when there is none.
    int currentPid() const;
    // The slot of the current favourite row, -1 on the fixed rows or without one.
    int currentSlot() const;
    // The task of a process of the list; null when none is.
    const Task *taskOf(int pid) const;
    void removeRowOf(int pid);
    // A note that names the process: text with "%1" for its name.
    void showNote(const QString &text, int pid);

    ZSettings &settings;
    ZLanguage &language;
    const Catalogue &catalogue;
    Tasks tasks; // what the process list shows, in its order
    ZListBox *procList = nullptr;
    ZListBox *appList = nullptr;
    int phonePid = 0;
    ZNavTabWidget *tabWidget = nullptr;
    ZSoftKey *softKey = nullptr;
    ZOptionsMenu *optMenu = nullptr;
    InfoPanel *infoPanel = nullptr;
    QWidget *taskPage = nullptr;
    QTimer *updateTimer = nullptr;
    // While a show waits for the system's return to idle: keys are dropped.
    bool holdingKeys = false;
};
