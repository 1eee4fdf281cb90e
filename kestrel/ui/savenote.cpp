#include "savenote.h"

#include "dialogs/zmessagedlg.h"
#include "zlanguage.h"

void noteSaveFailed(QWidget *parent, const ZLanguage &language)
{
    ZMessageDlg note(QString(), language.saveFailed, ZMessageDlg::JustOk, 0, parent);
    note.exec();
}
