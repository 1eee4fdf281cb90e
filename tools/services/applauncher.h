#pragma once

#include <QObject>
#include <QStringList>
#include <QUuid>

class QProcess;
class ServiceRecord;

// Starts the applications of the handset's registries by their AppID, as children of the
// services, and records each start and each end.
class AppLauncher : public QObject
{
    Q_OBJECT
public:
    AppLauncher(ServiceRecord &record, QObject *parent = nullptr);
    // Asks the applications still running to end, and ends those that do not.
    ~AppLauncher() override;

    // Starts the application registered under appId with arguments, each one argument of its
    // own, in the application's folder. request and subject say in the record what asked.
    void launch(const QUuid &appId, const QStringList &arguments, const QString &request,
                const QString &subject);

private:
    void childEnded(QProcess *child, const QString &program, const QString &pid);

    ServiceRecord &record;
    QList<QProcess *> children;
};
