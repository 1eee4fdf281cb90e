#include "applauncher.h"

#include "handsetroot.h"
#include "servicerecord.h"
#include "zconfig.h"

#include <QFileInfo>
#include <QProcess>

namespace
{
// Where the handset lists its applications, in the order they are searched.
const char *const registries[] = {
    "/usr/data_resource/preloadapps/SysRegistry",
    "/ezxlocal/download/appwrite/am/InstalledDB",
    "/mmc/mmca1/.system/java/CardRegistry",
};

// The handset path of the program registered under appId, empty when there is none.
QString registeredProgram(const QUuid &appId)
{
    if (appId.isNull())
        return QString();
    for (const char *registry : registries) {
        const ZConfig config(QString::fromLatin1(registry), false);
        for (const QString &group : config.groupList()) {
            const QString id = config.readEntry(group, QStringLiteral("AppID")).trimmed();
            if (QUuid::fromString(id) != appId)
                continue;
            return config.readEntry(group, QStringLiteral("Directory")) + QLatin1Char('/') +
                   config.readEntry(group, QStringLiteral("Exec"));
        }
    }
    return QString();
}

constexpr int stopWaitMs = 2000;
} // namespace

AppLauncher::AppLauncher(ServiceRecord &record, QObject *parent) : QObject(parent), record(record)
{
}

AppLauncher::~AppLauncher()
{
    for (QProcess *child : children) {
        child->disconnect(this);
        child->terminate();
    }
    for (QProcess *child : children) {
        if (!child->waitForFinished(stopWaitMs))
            child->kill();
        child->waitForFinished(stopWaitMs);
        delete child;
    }
}

void AppLauncher::launch(const QUuid &appId, const QStringList &arguments, const QString &request,
                         const QString &subject)
{
    const QString program = registeredProgram(appId);
    if (program.isEmpty()) {
        record.write(request, subject, QStringLiteral("unknown-app"),
                     appId.toString(QUuid::WithBraces));
        return;
    }
    const QFileInfo file(handsetPath(program));
    if (!program.startsWith(QLatin1Char('/')) || !file.isFile() || !file.isExecutable()) {
        record.write(request, subject, QStringLiteral("missing-program"), program);
        return;
    }

    auto *child = new QProcess(this);
    child->setProgram(file.absoluteFilePath());
    child->setArguments(arguments);
    child->setWorkingDirectory(file.absolutePath());
    child->setStandardInputFile(QProcess::nullDevice());
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->start();
    if (!child->waitForStarted()) {
        record.write(request, subject, QStringLiteral("failed"),
                     program + QStringLiteral(": ") + child->errorString());
        delete child;
        return;
    }
    const QString pid = QStringLiteral("pid ") + QString::number(child->processId());
    children << child;
    record.write(request, subject, QStringLiteral("started"), program + QLatin1Char(' ') + pid);
    connect(child, &QProcess::finished, this,
            [this, child, program, pid] { childEnded(child, program, pid); });
}

void AppLauncher::childEnded(QProcess *child, const QString &program, const QString &pid)
{
    const QString outcome = child->exitStatus() == QProcess::NormalExit
                                ? QStringLiteral("status ") + QString::number(child->exitCode())
                                : QStringLiteral("crashed");
    record.write(QStringLiteral("exit"), program, outcome, pid);
    children.removeOne(child);
    child->deleteLater();
}
