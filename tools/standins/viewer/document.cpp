/*
 * Turns a handset path into something the viewer can show, with each failure becoming a message
 * instead of an error code. readDocument() first rules out paths that are no regular file, then
 * tries the content as a picture, and takes it as text last. The helpers return a complete
 * Document, so the caller need only look at its kind.
 */
#include "document.h"

#include "platform/handsetroot.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace
{

// Format names as QImageReader reports them, unlike the file suffixes below, which also need
// "jpg".
const QByteArrayList pictureFormats = {"png", "jpeg", "gif", "bmp"};
const QStringList pictureSuffixes = {"png", "jpg", "jpeg", "gif", "bmp"};

// The kind stays at its default, Message.
Document message(const QString &text)
{
    Document d;
    d.text = text;
    return d;
}

// The first TextLimit bytes, cut after the last whole line when the file goes on, so that no
// character is cut in two.
Document readText(QFile &file)
{
    // One byte more than is shown tells a longer file from one of exactly TextLimit bytes, which
    // is not cut.
    QByteArray bytes = file.read(TextLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return message(QStringLiteral("This document cannot be read: %1.").arg(file.errorString()));
    // A zero byte is taken as the sign of binary content.
    if (bytes.contains('\0'))
        return message(QStringLiteral("This file is neither a text nor a picture."));
    const bool cut = bytes.size() > TextLimit;
    if (cut) {
        bytes.truncate(TextLimit);
        const qsizetype lastLine = bytes.lastIndexOf('\n');
        // With no line end, or one only at the very start, cutting there would leave nothing, so
        // the bytes are kept up to TextLimit.
        if (lastLine > 0)
            bytes.truncate(lastLine);
    }
    if (bytes.isEmpty())
        return message(QStringLiteral("This document is empty."));
    Document d;
    d.kind = Document::Text;
    d.text = QString::fromUtf8(bytes).remove(QLatin1Char('\r'));
    // The file's last line end ends a line; it starts none.
    if (d.text.endsWith(QLatin1Char('\n')))
        d.text.chop(1);
    if (cut)
        d.text += QStringLiteral("\n\n[Only the first %1 KiB are shown.]").arg(TextLimit / 1024);
    return d;
}

Document readPicture(QImageReader &reader)
{
    Document d;
    d.picture = reader.read();
    if (d.picture.isNull())
        return message(QStringLiteral("This picture cannot be read."));
    d.kind = Document::Picture;
    return d;
}

} // namespace

Document readDocument(const QString &path)
{
    if (path.isEmpty())
        return message(QStringLiteral("No document to show."));
    // Files are opened by this translated path, while the messages name the handset path the user
    // knows.
    const QString file = handsetPath(path);
    const QFileInfo info(file);
    if (!info.exists())
        return message(QStringLiteral("There is no document at %1.").arg(path));
    if (info.isDir())
        return message(QStringLiteral("%1 is a folder, not a document.").arg(path));
    // A pipe or a device would block the viewer or never end.
    if (!info.isFile())
        return message(QStringLiteral("%1 is not a document.").arg(path));

    QImageReader reader(file);
    // Without this the suffix would have a say in the format; a PNG named "notes.txt" is to be
    // shown as a picture.
    reader.setDecideFormatFromContent(true);
    if (pictureFormats.contains(reader.format()))
        return readPicture(reader);
    // The content was no known picture, so a file with a picture's suffix gets a message here and
    // is not shown as text.
    if (pictureSuffixes.contains(info.suffix().toLower()))
        return message(QStringLiteral("This picture cannot be read."));

    QFile text(file);
    if (!text.open(QIODevice::ReadOnly))
        return message(QStringLiteral("This document cannot be read: %1.").arg(text.errorString()));
    return readText(text);
}
