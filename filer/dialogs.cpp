/*
 * Makes each pop-up, runs it with exec() and deletes it before returning, so any answer is read
 * from it first. A result of 1 counts as yes or confirmed, every other result as no or cancelled.
 */
#include "dialogs.h"

#include "dialogs/zmessagedlg.h"
#include "dialogs/zsinglecapturedlg.h"
#include "look/res_icon_reader.h"

#include <QLineEdit>

bool askYesNo(const QString &title, const QString &text)
{
    auto *dlg = new ZMessageDlg(title, text, ZMessageDlg::YesNo, 0, nullptr, nullptr, true);
    const int result = dlg->exec();
    delete dlg;
    return result == 1;
}

void showNote(const QString &title, const QString &text, const QString &iconName)
{
    auto *dlg = new ZMessageDlg(title, text, ZMessageDlg::JustOk, 0, nullptr, nullptr, true);
    dlg->setTitleIcon(RES_ICON_Reader().getIcon(iconName, true));
    dlg->exec();
    delete dlg;
}

void showError(const QString &text)
{
    showNote(QStringLiteral("Error!"), text, QStringLiteral("error_pop.bmp"));
}

bool askLine(const QString &title, const QString &text, const QString &preset, bool selectAll,
             QString &line)
{
    auto *dlg = new ZSingleCaptureDlg(title, text, ZSingleCaptureDlg::Normal, nullptr,
                                      "ZSingleCaptureDlg", true);
    dlg->getLineEdit()->setText(preset);
    if (selectAll)
        dlg->getLineEdit()->selectAll();
    // On cancel the caller's line keeps its old value. A confirmed line of nothing but white space
    // comes back empty with true, so the caller has to check for that itself.
    const bool confirmed = dlg->exec() == 1;
    if (confirmed)
        line = dlg->getResultText().trimmed();
    delete dlg;
    return confirmed;
}
