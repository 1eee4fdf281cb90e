/*
 * Builds the message pop-ups by filling in a ZPopup in the constructor, while showing, closing and
 * the result code stay with the base class.
 */
#include "dialogs/zmessagedlg.h"

ZMessageDlg::ZMessageDlg(const QString &title, const QString &text, int type, int timeout,
                         QWidget *parent, const char *name, bool modal, int flags)
    : ZPopup(Normal, parent, name, modal, flags)
{
    setTitle(title);
    setInstructText(text);
    setInstructAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // NoKeys matches neither branch and sets no labels; with JustOk the empty right label makes
    // rightKey() do nothing.
    if (type == YesNo)
        setSoftkeyText(tr("TXT_RID_SOFTKEY_YES"), tr("TXT_RID_SOFTKEY_NO"));
    else if (type == JustOk)
        setSoftkeyText(tr("TXT_RID_SOFTKEY_OK"), QString());
    setTimeout(timeout);
}

ZNoticeDlg::ZNoticeDlg(int /*type*/, int time, const QString &title, const QString &text,
                       QWidget *parent, const char *name, bool modal, int flags)
    : ZMessageDlg(title, text, NoKeys, time, parent, name, modal, flags)
{
}
