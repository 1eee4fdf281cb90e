#pragma once

#include "application/windowbelow.h"
#include "widgets/zkbmainwidget.h"

// A full-screen window run as a modal dialog: exec() shows it and runs a nested event loop
// until done(), then returns the result code (1 accepted, 0 rejected). Subclasses that act on
// acceptance override accept() and end with MyBaseDlg::accept(). When the dialog had the keys
// as it closes, the window it was run over takes them again.
class MyBaseDlg : public ZKbMainWidget
{
    Q_OBJECT
public:
    MyBaseDlg();
    ~MyBaseDlg() override;

    int exec();

public Q_SLOTS:
    virtual void done(int r);
    virtual void accept();
    virtual void reject();

private:
    bool inLoop = false;
    int resultCode = 0;
    WindowBelow windowBelow{this};
};
