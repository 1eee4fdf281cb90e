#pragma once

#include "dialogs/zpopup.h"

class QLineEdit;

// A pop-up that asks for one line of text under its instruction text: OK (exec() returns 1)
// or Cancel. The line can be preset and selected through getLineEdit() before exec().
class ZSingleCaptureDlg : public ZPopup
{
    Q_OBJECT
public:
    // A password line shows dots for what is typed.
    enum CaptureDlgType { Normal = 0, Password = 1 };

    // flags are the handset's widget flags.
    ZSingleCaptureDlg(const QString &title, const QString &text, int type = Normal,
                      QWidget *parent = nullptr, const char *name = "ZSingleCaptureDlg",
                      bool modal = true, int flags = 0);

    QLineEdit *getLineEdit() const { return line; }
    // The line as the user left it.
    QString getResultText() const;

private:
    QLineEdit *line;
};
