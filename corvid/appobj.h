#pragma once

#include <QByteArray>

// One MIDlet suite of the catalogue, as read from its index line. Every text field holds the
// line's bytes, cut (at a whole UTF-8 character) to the width the handset's records give it.
struct appobj {
    // The most bytes each field keeps.
    static constexpr qsizetype idWidth = 5;
    static constexpr qsizetype dirWidth = 255;
    static constexpr qsizetype textWidth = 63; // name, author, version
    static constexpr qsizetype jarPathWidth = 319;

    QByteArray id;      // MIDlet number, 5 characters
    QByteArray dir;     // the suite's folder
    QByteArray name;    // display name, UTF-8
    QByteArray jarPath; // the JAR file's full path; empty when the suite cannot be exported
    QByteArray author;  // UTF-8
    QByteArray version; // UTF-8
    // Tells this suite's row from every other row of the run; given when it joins a list.
    unsigned int serial = 0;
};

// The text up to its first NUL byte, cut to at most maxBytes bytes at a whole UTF-8 character.
QByteArray cutToWidth(const QByteArray &text, qsizetype maxBytes);
