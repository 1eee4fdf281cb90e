/*
 * Puts a number module into a modal ZPopup whose OK and Cancel keys end exec().
 */
#include "dialogs/znumpickerdlg.h"

#include "widgets/znummodule.h"

ZNumPickerDlg::ZNumPickerDlg(int digits, QWidget *parent, const char *name, int flags)
    : ZPopup(Normal, parent, name, true, flags), module(new ZNumModule(digits))
{
    setSoftkeyText(tr("TXT_RID_SOFTKEY_OK"), tr("TXT_RID_SOFTKEY_CANCEL"));
    insertChild(module);
}
