/*
 * Builds a pop-up that asks for one line of text, with an OK and a Cancel soft key; the caller
 * reads the entry through getResultText.
 */
#include "zsinglecapturedlg.h"

#include "zlook.h"

#include <QLineEdit>

ZSingleCaptureDlg::ZSingleCaptureDlg(const QString &title, const QString &text, int type,
                                     QWidget *parent, const char *name, bool modal, int flags)
    : ZPopup(ZPopup::Normal, parent, name, modal, flags), line(new QLineEdit)
{
    setTitle(title);
    setInstructText(text);
    setSoftkeyText(tr("OK"), tr("Cancel"));
    // Masking changes the display only: getResultText still returns the characters as typed.
    if (type == Password)
        line->setEchoMode(QLineEdit::Password);
    line->setFont(font());
    // The accent colour is passed twice, for the border (%1) and for the selection background
    // (%3).
    line->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 3px;"
                                       " padding: 2px 4px; background: white; color: %2;"
                                       " selection-background-color: %3;"
                                       " selection-color: %4; }")
                            .arg(ZLook::accent().name(), ZLook::text().name(),
                                 ZLook::accent().name(), ZLook::accentText().name()));
    insertChild(line);
}

QString ZSingleCaptureDlg::getResultText() const
{
    return line->text();
}
