#pragma once

#include "dialogs/zpopup.h"
#include "filecommand.h"
#include "look/res_icon_reader.h"

#include <memory>
#include <optional>

class ChildRun;
class ExecLog;

// The waiting pop-up that runs one command: shown with its title and text, it starts the
// command a moment later (so it is painted first), closes when the command ends, and has the
// launcher show the command's log when it failed. The command runs beside the event loop, so
// the screen keeps repainting meanwhile. Created, run with exec() and deleted by its caller,
// one per command.
class deathDlg : public ZPopup
{
    Q_OBJECT
public:
    deathDlg(const QString &title, const QString &text,
             const std::optional<FileCommand> &command = std::nullopt);
    ~deathDlg() override;

public Q_SLOTS:
    void system_exec();

private:
    void finish(bool succeeded);

    RES_ICON_Reader iconReader;
    std::optional<FileCommand> command;
    std::unique_ptr<ExecLog> log;
    ChildRun *child = nullptr;
};
