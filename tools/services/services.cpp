/*
 * Turns messages from three channels into actions and records their outcome. Each channel has a
 * slot that picks a handler by message name; the handler decodes the data, records "bad-data" when
 * that fails, and otherwise acts. Starting applications is left to the launcher, which shares the
 * record. Documents pass a path check and a lookup of their type before they get there. All slots
 * depend on the three channels being claimed in the constructor.
 */
#include "services.h"

#include "confinement.h"
#include "platform/channels.h"
#include "platform/zconfig.h"
#include "registrylookup.h"

#include <QDir>
#include <QFileInfo>

namespace
{
const QCString returnToIdleRequest = Message::returnToIdleRequest;
const QCString launchRequest = Message::launch;
const QCString syncRequest = Message::sync;
const char *const documentTypes = "/usr/data_resource/preloadapps/DocumentTypes";

QString text(const QCString &bytes)
{
    return QString::fromUtf8(bytes);
}

// The AppID that the document table registers for a file of this path and MIME type.
QUuid documentApplication(const QString &path, const QString &mimeType)
{
    // An oversized table is not read; the null AppID returned ends as "no-application".
    if (!RegistryLookup::withinCap(QString::fromLatin1(documentTypes)))
        return QUuid();
    const ZConfig table(QString::fromLatin1(documentTypes), false);
    QString id;
    if (!mimeType.isEmpty())
        id = table.readEntry(QStringLiteral("MimeTypes"), mimeType);
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is tried when there is no MIME type or the table has no entry for it:
    // "/a/Song.MP3" is then looked up as "mp3".
    if (id.isEmpty() && !suffix.isEmpty())
        id = table.readEntry(QStringLiteral("Suffixes"), suffix);
    // Empty or malformed text gives a null AppID, which the caller takes as no application.
    return QUuid::fromString(id.trimmed());
}
} // namespace

// The launcher keeps a reference to record, so record must stay declared before it: members are
// built in the order of declaration and destroyed in reverse.
HandsetServices::HandsetServices(QObject *parent)
    : QObject(parent), record(QStringLiteral("/var/log/handset-services.log")), launcher(record),
      launcherChannel(QCopChannel::claim(Channel::launcher, this)),
      systemChannel(QCopChannel::claim(Channel::system, this)),
      servicesChannel(QCopChannel::claim(Channel::services, this))
{
    // With a channel missing no slot is connected, and main sees the same serving() result and
    // ends the process.
    if (!serving())
        return;
    connect(servicesChannel, SIGNAL(received(const QCString &, const QByteArray &)), this,
            SLOT(servicesMessage(const QCString &, const QByteArray &)));
    connect(systemChannel, SIGNAL(received(const QCString &, const QByteArray &)), this,
            SLOT(systemMessage(const QCString &, const QByteArray &)));
    connect(launcherChannel, SIGNAL(received(const QCString &, const QByteArray &)), this,
            SLOT(launcherMessage(const QCString &, const QByteArray &)));
}

bool HandsetServices::serving() const
{
    return launcherChannel && systemChannel && servicesChannel;
}

void HandsetServices::systemMessage(const QCString &msg, const QByteArray &data)
{
    if (msg == returnToIdleRequest)
        returnToIdle(data);
    else
        record.write(text(msg), text(systemChannel->channel()), QStringLiteral("ignored"));
}

void HandsetServices::launcherMessage(const QCString &msg, const QByteArray &data)
{
    if (msg == launchRequest)
        launchApp(data);
    else if (msg == Message::openDocument)
        openDocument(data);
    else
        record.write(text(msg), text(launcherChannel->channel()), QStringLiteral("ignored"));
}

void HandsetServices::servicesMessage(const QCString &msg, const QByteArray &data)
{
    if (msg != syncRequest) {
        record.write(text(msg), text(servicesChannel->channel()), QStringLiteral("ignored"));
        return;
    }
    const std::optional<QString> mark = Message::readText(data);
    if (!mark) {
        record.write(text(syncRequest), QString(), QStringLiteral("bad-data"));
        return;
    }
    // The mark is written as the record's subject, so a caller that sends a distinct text can find
    // its own line.
    record.write(text(syncRequest), *mark, QStringLiteral("done"));
}

void HandsetServices::returnToIdle(const QByteArray &data)
{
    const std::optional<qint32> code = Message::readInt(data);
    if (!code) {
        record.write(text(returnToIdleRequest), QString(), QStringLiteral("bad-data"));
        return;
    }
    QStringList reached;
    for (const QCString &channel : QCopChannel::registeredChannels()) {
        // Other registered channels are passed over, among them the services' own.
        if (!channel.startsWith(Channel::applicationPrefix))
            continue;
        Channel::sendApplicationReturnToIdle(channel, *code);
        reached << text(channel);
    }
    // The detail lists the channels sent to, separated by blanks. When there were none it is
    // empty, and the record leaves the field out.
    record.write(text(returnToIdleRequest), QString::number(*code), QStringLiteral("sent"),
                 reached.join(QLatin1Char(' ')));
}

void HandsetServices::launchApp(const QByteArray &data)
{
    const std::optional<QUuid> appId = Message::readUuid(data);
    if (!appId) {
        record.write(text(launchRequest), QString(), QStringLiteral("bad-data"));
        return;
    }
    const QString id = appId->toString(QUuid::WithBraces);
    launcher.launchApp(*appId, text(launchRequest), id);
}

void HandsetServices::openDocument(const QByteArray &data)
{
    const QString request = QString::fromLatin1(Message::openDocument);
    const std::optional<Message::Document> document = Message::readDocument(data);
    if (!document) {
        record.write(request, QString(), QStringLiteral("bad-data"));
        return;
    }
    const QString &path = document->path;
    const QString &mimeType = document->mimeType;
    // The path becomes the application's argument: a relative one means nothing to it, and
    // one starting with "-" would pass for an option.
    if (!path.startsWith(QLatin1Char('/'))) {
        record.write(request, path, QStringLiteral("rejected"),
                     QStringLiteral("not an absolute path"));
        return;
    }
    // Cleaning comes before the check, which relies on it: "/mmc/x/../a.txt" becomes "/mmc/a.txt",
    // while "/usr/../../a" keeps its climb as "/../a" and is refused.
    const QString cleaned = QDir::cleanPath(path);
    const QString refusal = Confinement::refusesDocument(cleaned);
    if (!refusal.isEmpty()) {
        record.write(request, path, QStringLiteral("rejected"), refusal);
        return;
    }
    const QUuid appId = documentApplication(cleaned, mimeType);
    if (appId.isNull()) {
        // The detail names the type that had no application: the MIME type if one was sent,
        // otherwise the suffix in its original case.
        const QString type = mimeType.isEmpty() ? QFileInfo(cleaned).suffix() : mimeType;
        record.write(request, path, QStringLiteral("no-application"), type);
        return;
    }
    // The application gets the cleaned path, while the record keeps the path as it was sent.
    launcher.openDocument(appId, cleaned, request, path);
}
