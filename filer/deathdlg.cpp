/*
 * Shows a pop-up and, given a command, has a timer call system_exec from the event loop instead of
 * running the command inside the constructor. The slot hands the command the log's descriptor,
 * waits for its end and hides the pop-up.
 */
#include "deathdlg.h"

#include "am_launcherclient.h"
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

void deathDlg::system_exec()
{
    if (!command)
        return;
    const QByteArray debugLine = "Debug: system(" + command->line() + ")\n";
    std::fwrite(debugLine.constData(), 1, size_t(debugLine.size()), stdout);
    std::fflush(stdout);

    const ExecLog log;
    const bool succeeded = runToEnd(*command, log.fd());
    // Done before the launcher opens the log, so that the user reads handset paths there.
    log.nameHandsetPaths();
    hide();
    if (!succeeded && !log.handsetPath().isEmpty())
        AM_LauncherClient::openDocument(QString::fromUtf8(log.handsetPath()), QString(), true);
}
