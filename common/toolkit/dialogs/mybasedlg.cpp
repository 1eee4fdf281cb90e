#include "dialogs/mybasedlg.h"

#include "application/zapplication.h"

MyBaseDlg::MyBaseDlg() : ZKbMainWidget(3, nullptr, "ZMainWidget", 3) {}

MyBaseDlg::~MyBaseDlg() = default;

int MyBaseDlg::exec()
{
    resultCode = 0;
    windowBelow.choose();
    show();
    inLoop = true;
    ZApplication::instance()->enter_loop(this);
    return resultCode;
}

void MyBaseDlg::done(int r)
{
    const bool hadKeys = isActiveWindow();
    hide();
    // Hiding the active window leaves none active, on X without a window manager too: the
    // keys would go nowhere.
    if (hadKeys)
        windowBelow.giveKeysBack();
    // The loop ends once the event that led here has been handled, so the code stored
    // below is in place when exec() reads it.
    if (inLoop)
        ZApplication::instance()->exit_loop(this);
    resultCode = r;
    if (ZApplication::instance()->mainWidget() == this)
        ZApplication::instance()->quit();
}

void MyBaseDlg::accept()
{
    done(1);
}

void MyBaseDlg::reject()
{
    done(0);
}
