#include "deathdlg.h"

#include "application/childrun.h"
#include "copystage.h"
#include "execlog.h"
#include "platform/am_launcherclient.h"
#include "platform/handsetkeys.h"
#include "progressview.h"

#include <QKeyEvent>
#include <QTimer>

#include <cstdio>

namespace
{
// How often the entry a command makes or removes is measured.
constexpr int MeasureMs = 250;
} // namespace

deathDlg::deathDlg(const QString &title, const QString &text,
                   const std::optional<FileCommand> &command)
    : ZPopup(command ? Normal : Waiting, nullptr, nullptr, true), command(command)
{
    setTitle(title);
    setInstructText(text);
    if (!command)
        return;
    setSoftkeyText(QString(), QStringLiteral("Cancel"));
    if (command->progress.isShown()) {
        progressView = new ProgressView;
        insertChild(progressView);
        measureTimer = new QTimer(this);
        connect(measureTimer, &QTimer::timeout, this, &deathDlg::showProgress);
        progressView->setProgress(0, command->progress.total(), command->progress.text(0));
    }
    setTitleIcon(iconReader.getIcon(QStringLiteral("recur_enable_pop.bmp"), true));
    hide();
    show();
    QTimer::singleShot(10, this, SLOT(system_exec()));
}

deathDlg::~deathDlg() = default;

void deathDlg::system_exec()
{
    if (!command || child || stopped)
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
    if (!child->start()) {
        finish(false);
        return;
    }
    if (measureTimer)
        measureTimer->start(MeasureMs);
}

void deathDlg::reject()
{
    if (!command)
        return;
    if (child && child->isRunning()) {
        child->stop();
    } else if (!child) {
        // Stopped before it started: nothing runs.
        stopped = true;
        hide();
    }
}

void deathDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == HandsetKey::Red) {
        reject();
        return;
    }
    ZPopup::keyPressEvent(event);
}

void deathDlg::showProgress()
{
    const qint64 done = command->progress.measure();
    progressView->setProgress(done, command->progress.total(), command->progress.text(done));
}

void deathDlg::finish(bool succeeded)
{
    if (measureTimer)
        measureTimer->stop();
    stopped = child && child->wasStopped();
    if (succeeded && !stopped && command->stage)
        succeeded = command->stage->place(log->fd());
    const auto names = command->shownNames();
    // The stage goes with what a failed or stopped copy left in it.
    command->stage.reset();
    log->nameShownPaths(names);
    hide();
    if (!succeeded && !stopped && !log->handsetPath().isEmpty())
        AM_LauncherClient::openDocument(QString::fromUtf8(log->handsetPath()), QString(), true);
}
