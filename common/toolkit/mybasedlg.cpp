#include "mybasedlg.h"

#include "zapplication.h"

MyBaseDlg::MyBaseDlg() : ZKbMainWidget(3, nullptr, "ZMainWidget", 3) {}

MyBaseDlg::~MyBaseDlg() = default;

int MyBaseDlg::exec()
{
    resultCode = 0;
    show();
    inLoop = true;
    ZApplication::instance()->enter_loop();
    return resultCode;
}

void MyBaseDlg::done(int r)
{
    hide();
    // The loop ends once the event that led here has been handled, so the code stored
    // below is in place when exec() reads it.
    if (inLoop)
        ZApplication::instance()->exit_loop();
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
