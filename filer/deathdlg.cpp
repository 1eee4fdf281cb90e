#include "deathdlg.h"

#include "am_launcherclient.h"
#include "application/childrun.h"
#include "copystage.h"
#include "execlog.h"

#include <QTimer>

#include <cstdio>

deathDlg::deathDlg(const QString &title, const QString &text,
                   const std::optional<FileCommand> &command)
    : ZPopup(Waiting, nullptr, nullptr, true), command(command)
{
    setTitle(title);
    setInstructText(text);
    if (!command)
        return;
    setTitleIcon(iconReader.getIcon(QStringLiteral("recur_enable_pop.bmp"), true));
    hide();
    show();
    QTimer::singleShot(10, this, SLOT(system_exec()));
}

deathDlg::~deathDlg() = default;

void deathDlg::system_exec()
{
    if (!command || child)
        return;
    const QByteArray debugLine = "Debug: system(" + command->line() + ")\n";
    std::fwrite(debugLine.constData(), 1, size_t(debugLine.size()), stdout);
    std::fflush(stdout);

    log = std::make_unique<ExecLog>();
    child = new ChildRun(command->program, command->arguments, this);
    child->setOutput(log->fd() >= 0 ? log->fd() : ChildRun::Discard);
    for (const std::shared_ptr<HeldFolder> &folder : command->folders)
        child->keepOpen(folder->fd());
    connect(child, &ChildRun::ended, this, [this] { finish(child->succeeded()); });
    if (!child->start())
        finish(false);
}

void deathDlg::finish(bool succeeded)
{
    if (succeeded && command->stage)
        succeeded = command->stage->place(log->fd());
    const auto names = command->shownNames();
    // The stage goes with what a failed copy left in it.
    command->stage.reset();
    log->nameShownPaths(names);
    hide();
    if (!succeeded && !log->handsetPath().isEmpty())
        AM_LauncherClient::openDocument(QString::fromUtf8(log->handsetPath()), QString(), true);
}
