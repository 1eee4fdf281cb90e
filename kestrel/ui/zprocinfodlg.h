#pragma once

#include "dialogs/mybasedlg.h"

class ZFormContainer;
class ZLanguage;
class ZListBox;
class ZNavTabWidget;
class ZSettings;

// What the system tells about one process, read once as the dialog is built: name, id, command
// line, memory, state, threads, user and priority on the first page, the files mapped into it
// on the second.
class ZProcInfoDlg : public MyBaseDlg
{
    Q_OBJECT
public:
    ZProcInfoDlg(int pid, const ZSettings &settings, const ZLanguage &language);

    // The process's nice value, -1 when there is no such process.

public Q_SLOTS:
    void slotPageChanged(QWidget *page);

private:
    void addInfoPage(int pid, const QString &cmdline, const ZLanguage &language);
    void addLibraryList(int pid);

    ZNavTabWidget *tabs;
    ZFormContainer *infoPage = nullptr;
    ZListBox *libraryList = nullptr;
};
