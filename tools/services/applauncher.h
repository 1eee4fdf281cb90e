#pragma once

#include <QObject>
#include <QStringList>
#include <QUuid>

class QProcess;
class ServiceRecord;

namespace RegistryLookup
{
struct Found;
}

// Starts the applications of the handset's registries by their AppID, as children of the
// services, and records each start, each refusal and each end. Only what the registries'
// rules and the confinement to the handset (confinement.h) allow is started.
class AppLauncher : public QObject
{
    Q_OBJECT
public:
    AppLauncher(ServiceRecord &record, QObject *parent = nullptr);
    // Asks the applications still running to end, and ends those that do not.
    ~AppLauncher() override;

    // Starts the application registered under appId in any registry: a Java application
    // (AppType 1) in the Java VM with "-launch" and its MIDlet number, in its Directory (the
    // VM's folder when it has none), any other as Directory/Exec without arguments. An entry of the
    // card registry starts only as a Java application. request and subject say in the record what
    // asked.
    void launchApp(const QUuid &appId, const QString &request, const QString &subject);

    // Opens a document (a cleaned handset path) with the application registered under appId
    // in the system registry, the path its one argument.
    void openDocument(const QUuid &appId, const QString &document, const QString &request,
                      const QString &subject);

private:
    // A program to start: Directory and Exec as the registry gives them (handset paths).
    struct Command {
        QString directory;
        QString exec;
        QStringList arguments;
        QString workingDirectory;
    };

    // The found entry, or a record of why there is none.
    bool registered(const RegistryLookup::Found &found, const QUuid &appId, const QString &request,
                    const QString &subject);
    void start(const Command &command, const QString &request, const QString &subject);
    void childEnded(QProcess *child, const QString &program, const QString &pid);

    ServiceRecord &record;
    QList<QProcess *> children;
};
