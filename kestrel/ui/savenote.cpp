#include "ui/savenote.h"

#include "core/zlanguage.h"
#include "dialogs/zmessagedlg.h"

void noteSaveFailed(QWidget *parent, const ZLanguage &language)
{
    ZMessageDlg note(QString(), language.saveFailed, ZMessageDlg::JustOk, 0, parent);
    note.exec();
}
