#pragma once

#include "dialogs/zpopup.h"
#include "widgets/znummodule.h"

#include <QPointer>

// A pop-up that picks a whole number with its number module: OK (exec() returns 1) or Cancel.
// The program sets the module's limits and value before exec() and reads its value after.
class ZNumPickerDlg : public ZPopup
{
    Q_OBJECT
public:
    // digits is how many digits the module shows; flags are the handset's widget flags.
    explicit ZNumPickerDlg(int digits, QWidget *parent = nullptr, const char *name = nullptr,
                           int flags = 0);

    // The module belongs to the picker; a program may delete it before the picker.
    ZNumModule *getNumModule() const { return module; }

private:
    QPointer<ZNumModule> module;
};
