#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class IniText;
struct stat;

// The handset's INI files: "[Group]" header lines, each followed by "Key = value" lines, UTF-8.
//
// Reading
// - Blanks around "=" and at the ends of the line belong to neither key nor value, so
//   "LanguageType = ru" and "LanguageType=ru" both give "ru". Names are case-sensitive.
// - A key present with an empty value reads as "" (not the default); a missing file, group or
//   key gives the default. Integers are decimal; an empty or unreadable number gives the default.
//   Read with a range, a number beyond either end (however large) reads as that end.
// - Booleans read "1", "true", "yes", "on" as true and "0", "false", "no", "off" as false, in
//   any case; anything else gives the default. They are written as "1" and "0", so a boolean
//   also reads back as the number it stands for.
// - When a group name appears twice, the first group is the one read and written; the later
//   ones stay in the file untouched and unread. Within a group, the first line of a key wins the
//   same way.
// - Lines without "=", comments (first non-blank character "#" or ";") and keys before the
//   first header are ignored. A line starting with "[" without "]" (or "[]") starts a nameless
//   section whose keys belong to no group. Bytes that are not UTF-8 read as U+FFFD.
//
// Writing
// - A new value replaces the key's first line with "Key = value"; a new key goes after the
//   group's last key, a new group (after a blank line) at the end of the file. Every other line
//   is kept byte for byte. Line breaks in written text become blanks, so a value can never add
//   lines of its own; blanks at the ends of a value do not survive a reading.
// - Names that would not read back as written are refused: writeEntry then returns false and
//   writes nothing. Every name must be non-empty, without a blank at either end, without control
//   characters but tab (line breaks among them), without a leading byte-order mark and valid
//   UTF-16. A group name must not hold "]"; a key must not hold "=" nor begin with "#", ";" or "[".
// - flush() stores the writes made since the last flush: when the file is no longer the one this
//   object read or wrote last (another inode, size or modification time), it reads it again and
//   applies them in their order (so changes another program made meanwhile to other keys are
//   kept); then it replaces the file atomically with the text as one buffer (see FileReplace).
//   It does not touch the file when that changes nothing. When it cannot write, the old file stays
//   whole, the writes stay pending and flush returns false; a file that exists but cannot be
//   read is never overwritten.
// - Programs flushing one file at once lose nothing: each holds an advisory lock (flock) on the
//   file itself from that reading to the rename, and one that wins the lock after the path was
//   renamed over locks the new file instead. An absent file is created empty to be locked, and
//   taken away again when the flush cannot store the writes.
// - Nothing is created through a link: a dangling link at the name (or anything but a regular
//   file there) fails the flush, and nothing appears where the link points. A link to a file is
//   followed and that file replaced; for a handset path only when the file lies in the handset.
// - The new file keeps the owner, group and permissions of the one it replaces, as far as the
//   writer may give a file away (root always may).
//
// Paths: ZConfig(path, create) takes a handset path and maps it (see handsetPath), as every file
// of the handset is opened. A program's own files (its language files, found from its own path)
// are never mapped: open them with ZConfig(ZConfig::OwnFile{path}, create). With create true an
// absent file is created empty at once (only where no entry is); otherwise it is created by the
// first flush that has something to store.
class ZConfig
{
public:
    // A file of the program itself, opened as named.
    struct OwnFile {
        QString path;
    };
    // The numbers a setting allows, both ends included.
    struct Range {
        int minimum;
        int maximum;
    };

    ZConfig(const QString &handsetFile, bool create);
    ZConfig(const OwnFile &file, bool create);
    ~ZConfig();
    ZConfig(const ZConfig &) = delete;
    ZConfig &operator=(const ZConfig &) = delete;

    QString readEntry(const QString &group, const QString &key,
                      const QString &def = QString()) const;
    bool readBoolEntry(const QString &group, const QString &key, bool def = false) const;
    int readNumEntry(const QString &group, const QString &key, int def = 0) const;
    // The number held to range; def (which should lie in it) when there is none.
    int readNumEntry(const QString &group, const QString &key, int def, Range range) const;

    // False, writing nothing, when the group or key name is refused (see above).
    bool writeEntry(const QString &group, const QString &key, const QString &value);
    // Without it a string literal would convert to bool and pick the boolean overload.
    bool writeEntry(const QString &group, const QString &key, const char *value);
    bool writeEntry(const QString &group, const QString &key, bool value);
    bool writeEntry(const QString &group, const QString &key, int value);

    // Every group name once, in the order of its first header in the file.
    QStringList groupList() const;

    bool flush();

private:
    struct Write {
        QString group, key, value;
    };

    // The file as this object last read or wrote it; no size when it has not.
    struct Seen {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Seen &other) const;
    };
    static Seen seenOf(const struct stat &status);

    QString m_file;
    std::unique_ptr<IniText> m_text;
    QList<Write> m_pending;
    Seen m_seen;
    bool m_textChanged = false; // a pending write changed m_text
    bool m_handsetFile = false; // opened by its handset path
};
