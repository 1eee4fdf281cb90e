/*
 * Starts registered applications as child processes and writes to the service record what became
 * of each request. A request names an application by its id; the lookup turns that into a registry
 * entry, the entry into a command of handset paths, and one common step checks the command and
 * runs it. A request ends in one record, whether refused, failed or started, and a started program
 * adds another when it exits. Running children are kept in a list, which the destructor uses to
 * stop them.
 */
#include "applauncher.h"

#include "confinement.h"
#include "platform/handsetfiles.h"
#include "platform/handsetroot.h"
#include "registrylookup.h"
#include "servicerecord.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
// Used twice for each child at shutdown, so a stubborn one can hold the destructor for up to four
// seconds.
constexpr int stopWaitMs = 2000;

// A command line made before the fork, so that the child only calls execv.
struct CommandLine {
    QByteArray file;
    std::vector<QByteArray> words;
    // Points into the buffers of words, so words must stay unchanged once this is filled. A copied
    // CommandLine would still point into the original.
    std::vector<char *> argv;

    CommandLine(const QString &hostFile, const QString &handsetFile, const QStringList &arguments)
        : file(QFile::encodeName(hostFile))
    {
        // The first word is the handset path, while file holds the host path that is really
        // executed. Opening a document gives argv as program path, document, null.
        words.push_back(QFile::encodeName(handsetFile));
        for (const QString &argument : arguments)
            words.push_back(argument.toLocal8Bit());
        for (QByteArray &word : words)
            argv.push_back(word.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
    }
};

// Runs the program's file below the handset root under its handset path, so that its command
// line ("/proc/<pid>/cmdline") is the one a device shows. Should that exec fail, QProcess's own
// runs the file as it is.
void runUnderHandsetPath(QProcess *child, const QString &hostFile, const QString &handsetFile,
                         const QStringList &arguments)
{
    // The modifier is stored in the QProcess and may be copied; the shared pointer keeps one
    // CommandLine alive, at a fixed address, for all copies.
    const auto line = std::make_shared<CommandLine>(hostFile, handsetFile, arguments);
    child->setChildProcessModifier([line] { ::execv(line->file.constData(), line->argv.data()); });
}
} // namespace

AppLauncher::AppLauncher(ServiceRecord &record, QObject *parent) : QObject(parent), record(record)
{
}

// Asks all children to end before waiting for the first, so they shut down side by side.
// Disconnecting comes first, because childEnded would otherwise change the list during these
// loops; children stopped here therefore get no exit record.
AppLauncher::~AppLauncher()
{
    for (QProcess *child : children) {
        child->disconnect(this);
        child->terminate();
    }
    for (QProcess *child : children) {
        if (!child->waitForFinished(stopWaitMs))
            child->kill();
        // Collects a child that had to be killed; for one that has already finished it returns at
        // once.
        child->waitForFinished(stopWaitMs);
        delete child;
    }
}

bool AppLauncher::registered(const RegistryLookup::Found &found, const QUuid &appId,
                             const QString &request, const QString &subject)
{
    if (found.found)
        return true;
    // With a registry too large, a failed search does not prove the id unknown, so that is
    // reported instead, naming the first such file.
    if (!found.tooLarge.isEmpty())
        record.write(request, subject, QStringLiteral("registry-too-large"),
                     found.tooLarge.first());
    else
        record.write(request, subject, QStringLiteral("unknown-app"),
                     appId.toString(QUuid::WithBraces));
    return false;
}

void AppLauncher::launchApp(const QUuid &appId, const QString &request, const QString &subject)
{
    const RegistryLookup::Found found =
        RegistryLookup::find(appId, RegistryLookup::applicationRegistries());
    if (!registered(found, appId, request, subject))
        return;
    const Registries::Entry &entry = found.entry;
    if (entry.isJava()) {
        // The number becomes an argument of the Java machine, so a record without one of the exact
        // length is refused before anything is started.
        const QByteArray number = RegistryLookup::midletNumber(found);
        if (number.size() != Registries::midletNumberLength) {
            record.write(request, subject, QStringLiteral("refused"),
                         QStringLiteral("no MIDlet number in the record of ") + entry.group);
            return;
        }
        const QFileInfo vm(HandsetFiles::javaVm());
        const QString vmFolder = vm.path();
        // The machine's path is split into folder and file name because start joins them again. An
        // entry without a directory runs in the machine's own folder.
        start({vmFolder,
               vm.fileName(),
               {QStringLiteral("-launch"), QString::fromLatin1(number)},
               entry.directory.isEmpty() ? vmFolder : entry.directory},
              request, subject);
        return;
    }
    // Comes after the Java branch, so Java applications on the card have already been started and
    // only native programs are refused here.
    if (found.registry == Registries::cardRegistry()) {
        record.write(request, subject, QStringLiteral("refused"),
                     QStringLiteral("a card entry starts only as a Java application"));
        return;
    }
    start({entry.directory, entry.exec, {}, entry.directory}, request, subject);
}

void AppLauncher::openDocument(const QUuid &appId, const QString &document, const QString &request,
                               const QString &subject)
{
    // Searches the system registry alone, so an application listed only elsewhere is recorded as
    // unknown-app.
    const RegistryLookup::Found found = RegistryLookup::find(appId, {Registries::systemRegistry()});
    if (!registered(found, appId, request, subject))
        return;
    if (found.entry.isJava()) {
        record.write(request, subject, QStringLiteral("refused"),
                     QStringLiteral("a Java application opens no documents"));
        return;
    }
    // The document is a single argument and no shell is involved, so spaces in its name do not
    // split it.
    start({found.entry.directory, found.entry.exec, {document}, found.entry.directory}, request,
          subject);
}

void AppLauncher::start(const Command &command, const QString &request, const QString &subject)
{
    QString refusal = Confinement::refusesProgram(command.directory, command.exec);
    // The working folder needs its own check only where it differs from the program's, as it can
    // for Java applications.
    if (refusal.isEmpty() && command.workingDirectory != command.directory)
        refusal = Confinement::refusesFolder(command.workingDirectory);
    if (!refusal.isEmpty()) {
        record.write(request, subject, QStringLiteral("refused"), refusal);
        return;
    }
    // Cleaning removes doubled slashes: "/a/b/" and "vm" give "/a/b/vm". The records carry this
    // handset path; handsetpath turns it into the host's for file access.
    const QString program = QDir::cleanPath(command.directory + QLatin1Char('/') + command.exec);
    const QFileInfo file(handsetPath(program));
    if (!file.isFile() || !file.isExecutable()) {
        record.write(request, subject, QStringLiteral("missing-program"), program);
        return;
    }

    auto *child = new QProcess(this);
    child->setProgram(handsetPath(program));
    child->setArguments(command.arguments);
    runUnderHandsetPath(child, handsetPath(program), program, command.arguments);
    child->setWorkingDirectory(handsetPath(QDir::cleanPath(command.workingDirectory)));
    child->setStandardInputFile(QProcess::nullDevice());
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->start();
    // Until this succeeds the child is neither listed nor connected, so a failed start leaves a
    // single record and the object can be deleted directly.
    if (!child->waitForStarted()) {
        record.write(request, subject, QStringLiteral("failed"),
                     program + QStringLiteral(": ") + child->errorString());
        delete child;
        return;
    }
    // Kept as text now, because processId() gives 0 once the process has ended and the exit record
    // still needs it.
    const QString pid = QStringLiteral("pid ") + QString::number(child->processId());
    children << child;
    record.write(request, subject, QStringLiteral("started"), program + QLatin1Char(' ') + pid);
    // Connected after the started record is written, so the exit record follows it.
    connect(child, &QProcess::finished, this,
            [this, child, program, pid] { childEnded(child, program, pid); });
}

void AppLauncher::childEnded(QProcess *child, const QString &program, const QString &pid)
{
    // The exit code means something only after a normal exit.
    const QString outcome = child->exitStatus() == QProcess::NormalExit
                                ? QStringLiteral("status ") + QString::number(child->exitCode())
                                : QStringLiteral("crashed");
    record.write(QStringLiteral("exit"), program, outcome, pid);
    children.removeOne(child);
    // This runs inside the child's own finished signal, so deletion waits for the event loop.
    child->deleteLater();
}
