#pragma once

#include "dialogs/zpopup.h"
#include "filecommand.h"
#include "look/res_icon_reader.h"

#include <memory>
#include <optional>

class ChildRun;
class ExecLog;
class ProgressView;
class QTimer;

// The waiting pop-up that runs one command: shown with its title and text, it starts the
// command a moment later (so it is painted first), closes when the command ends, and has the
// launcher show the command's log when it failed. The command runs beside the event loop: the
// pop-up shows how far it has come, and its right soft key ("Cancel") or Red stops it, which is
// no failure. Created, run with exec() and deleted by its caller, one per command.
class deathDlg : public ZPopup
{
    Q_OBJECT
public:
    deathDlg(const QString &title, const QString &text,
             const std::optional<FileCommand> &command = std::nullopt);
    ~deathDlg() override;

    // Whether the user stopped the command.
    bool wasStopped() const { return stopped; }

public Q_SLOTS:
    void system_exec();
    // Stops the command; the pop-up closes once it has ended.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showProgress();
    void finish(bool succeeded);

    RES_ICON_Reader iconReader;
    std::optional<FileCommand> command;
    std::unique_ptr<ExecLog> log;
    ChildRun *child = nullptr;
    ProgressView *progressView = nullptr;
    QTimer *measureTimer = nullptr;
    bool stopped = false;
};
