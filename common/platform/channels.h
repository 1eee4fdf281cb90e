#pragma once

// Every channel and message name of the suite, the data blocks of the messages that carry
// data, and a typed sender for each message.
//
// Data blocks are written with QDataStream (32-bit big-endian integers). A reader gives
// nothing unless the block is exactly what its message carries: an empty, short or longer
// block, or one of other types, is refused.

#include "platform/qcopchannel.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace Channel
{
// Each running application: "raise()", "quickQuit()", and "returnToIdle(int)" from the
// services. Followed by the process id in decimal.
inline constexpr char applicationPrefix[] = "EZX/Application/";
// The handset itself: "ReturnToIdle(int)" brings it to the idle screen.
inline constexpr char system[] = "EZX/System";
// The application manager: "launchApp4NoLockCheck", "openDocument(QString,QString)".
inline constexpr char launcher[] = "/AM/Launcher";
// The hardware key broadcast: "keyMsg(int,int)".
inline constexpr char hardKeys[] = "/hardkey/bc";
// A resident task manager: "show()", "newshow()".
inline constexpr char taskManager[] = "KX/Kestrel/";
// Programs built on SDL: "hide()".
inline constexpr char sdlPrograms[] = "KX/SDLLib/";
// The simulated handset's services: "sync(QString)".
inline constexpr char services[] = "HANDSET/Services";

QCString application(qint64 pid);
} // namespace Channel

namespace Message
{
inline constexpr char raise[] = "raise()";
inline constexpr char quickQuit[] = "quickQuit()";
// To the handset, with the request code (-5001: show the idle screen).
inline constexpr char returnToIdleRequest[] = "ReturnToIdle(int)";
// The services' forward of a return to idle to each application, with the same code.
inline constexpr char returnToIdle[] = "returnToIdle(int)";
inline constexpr char key[] = "keyMsg(int,int)";
// With the application's AppID.
inline constexpr char launch[] = "launchApp4NoLockCheck";
// With the document's handset path, then its MIME type (may be empty).
inline constexpr char openDocument[] = "openDocument(QString,QString)";
inline constexpr char show[] = "show()";
inline constexpr char newShow[] = "newshow()";
inline constexpr char hide[] = "hide()";
// With a text that the services write to their record once every earlier request is done.
inline constexpr char sync[] = "sync(QString)";

// A hardware key: its handset key code and the event type (1 pressed, 0 released).
struct Key {
    qint32 code = 0;
    qint32 type = 0;
};
enum KeyType : qint32 { KeyReleased = 0, KeyPressed = 1 };

struct Document {
    QString path;
    QString mimeType;
};

QByteArray writeInt(qint32 n);
QByteArray writeKey(const Key &key);
QByteArray writeUuid(const QUuid &id);
QByteArray writeDocument(const Document &document);
QByteArray writeText(const QString &text);

// Whether the block is what a message without data ("raise()", "show()", ...) carries: nothing.
bool readNothing(const QByteArray &data);
std::optional<qint32> readInt(const QByteArray &data);
std::optional<Key> readKey(const QByteArray &data);
std::optional<QUuid> readUuid(const QByteArray &data);
std::optional<Document> readDocument(const QByteArray &data);
std::optional<QString> readText(const QByteArray &data);
} // namespace Message

// The typed senders; each gives QCopChannel::send()'s answer.
namespace Channel
{
bool sendRaise(qint64 pid);
bool sendQuickQuit(qint64 pid);
bool sendReturnToIdle(qint32 code);
bool sendApplicationReturnToIdle(const QCString &applicationChannel, qint32 code);
bool sendKey(const Message::Key &key);
bool sendLaunch(const QUuid &appId);
bool sendOpenDocument(const Message::Document &document);
bool sendShow();
bool sendNewShow();
bool sendHide();
bool sendSync(const QString &mark);
} // namespace Channel
