#pragma once

#include "dialogs/zpopup.h"

// A message pop-up: a question answered yes (exec() returns 1) or no, or a note closed with OK.
// With a time-out it also closes by itself, returning 0.
class ZMessageDlg : public ZPopup
{
    Q_OBJECT
public:
    enum MessageDlgType { NoKeys = 0, YesNo = 1, JustOk = 2 };

    // timeout in milliseconds, 0 for none; flags are the handset's widget flags.
    ZMessageDlg(const QString &title, const QString &text, int type, int timeout = 0,
                QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
                int flags = 0);
};

// A notice: a message without keys that closes by itself after its time (exec() returns 0),
// or earlier when the program hides it.
class ZNoticeDlg : public ZMessageDlg
{
    Q_OBJECT
public:
    // type names one of the handset's kinds of notice; one look serves them all.
    ZNoticeDlg(int type, int time, const QString &title, const QString &text,
               QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
               int flags = 0);

    // The time the notice stays, in milliseconds, counted from when it is shown.
    void setTime(int ms) { setTimeout(ms); }
};
