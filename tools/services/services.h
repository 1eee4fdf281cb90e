#pragma once

#include "applauncher.h"
#include "cpuclock.h"
#include "platform/qcopchannel.h"
#include "servicerecord.h"

// The handset's system services of the simulated handset:
// - "EZX/System" "ReturnToIdle(int)" asks every application to go back to idle: the services
//   send "returnToIdle(int)" with the same number to each "EZX/Application/" channel;
// - "/AM/Launcher" "launchApp4NoLockCheck" with a QUuid starts the application registered under
//   that AppID (see AppLauncher::launchApp);
// - "/AM/Launcher" "openDocument(QString,QString)" opens the file with the application that the
//   document table "/usr/data_resource/preloadapps/DocumentTypes" names for its type: the
//   AppID under the MIME type in the group [MimeTypes], otherwise under the file's suffix
//   (lower case, without the dot) in [Suffixes]; the AppID must be one of the system
//   registry. The file's handset path, cleaned, is its one argument; it must lie inside the
//   handset tree.
// - "HANDSET/Services" "sync(QString)" only writes its text to the record: whoever sees that
//   line knows every request sent before it has been handled.
// Every request and its outcome goes to the record "/var/log/handset-services.log". One process
// serves a bus: a second one started on it finds the channels taken and ends.
class HandsetServices : public QObject
{
    Q_OBJECT
public:
    // Claims the three channels; while another process holds one, serves none of them.
    explicit HandsetServices(QObject *parent = nullptr);

    // True when this process holds all three channels.
    bool serving() const;

private Q_SLOTS:
    void systemMessage(const QCString &msg, const QByteArray &data);
    void launcherMessage(const QCString &msg, const QByteArray &data);
    void servicesMessage(const QCString &msg, const QByteArray &data);

private:
    void returnToIdle(const QByteArray &data);
    void launchApp(const QByteArray &data);
    void openDocument(const QByteArray &data);

    ServiceRecord record;
    AppLauncher launcher;
    CpuClock clock;
    QCopChannel *launcherChannel;
    QCopChannel *systemChannel;
    QCopChannel *servicesChannel;
};
