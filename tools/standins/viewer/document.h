#pragma once

#include <QImage>
#include <QString>

// What the viewer shows for a file: its text, its picture, or a message saying why neither.
struct Document {
    enum Kind { Text, Picture, Message };

    Kind kind = Message;
    // The text shown (Text and Message).
    QString text;
    QImage picture;
};

// Text beyond this many bytes is not shown; a line at the end says so.
constexpr qint64 TextLimit = 64 * 1024;

// Reads the document at a handset path (an empty path: no document was given). UTF-8 text,
// PNG, JPEG, GIF and BMP pictures, whatever the file's suffix; anything else, a file that is
// missing or cannot be read gives a message.
Document readDocument(const QString &handsetPath);
