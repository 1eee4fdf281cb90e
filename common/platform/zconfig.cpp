#include "platform/zconfig.h"

#include "platform/filereplace.h"
#include "platform/handsetroot.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// What a reading makes of one line, already decoded and trimmed.
struct Line {
    enum Kind { Other, Header, KeyValue } kind = Other;
    QString name; // the group of a header (empty for a nameless section), or the key
    QString value;
};

Line readLine(const QString &text)
{
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        return {Line::Header, close > 0 ? text.mid(1, close - 1).trimmed() : QString(), {}};
    }
    if (text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char(';')))
        return {};
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const QString key = text.left(eq).trimmed();
    if (eq < 0 || key.isEmpty())
        return {};
    return {Line::KeyValue, key, text.mid(eq + 1).trimmed()};
}

// Rules every group and key name follows, so that a reading gives back the name written and the
// line stays one line.
bool isPlainName(const QString &name)
{
    if (name.isEmpty() || !name.isValidUtf16() || name.front().isSpace() || name.back().isSpace() ||
        name.front() == QChar::ByteOrderMark)
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

bool isGroupName(const QString &name)
{
    return isPlainName(name) && !name.contains(QLatin1Char(']'));
}

bool isKeyName(const QString &name)
{
    return isPlainName(name) && !name.contains(QLatin1Char('=')) &&
           !name.startsWith(QLatin1Char('#')) && !name.startsWith(QLatin1Char(';')) &&
           !name.startsWith(QLatin1Char('['));
}

} // namespace

// The lines of one INI file as read, in sections: the lines before the first header, then each
// header with the lines up to the next one. An index points at the first occurrence of every
// group and key; edits keep it current, so a write costs the same in a small file and a large
// one. bytes() gives the file back.
//
// A registry may hold a hundred thousand small groups, so the text costs little beside the
// file: the lines read stay views of the file's bytes until one is rewritten, every key name
// is held once, and a value is read from its line when it is asked for.
class IniText
{
public:
    explicit IniText(QByteArray data = {});
    IniText(const IniText &) = delete;
    IniText &operator=(const IniText &) = delete;
    std::optional<QString> value(const QString &group, const QString &key) const;
    QStringList groups() const;
    // True when the text changed. The names must be valid (isGroupName, isKeyName).
    bool set(const QString &group, const QString &key, const QString &value);
    QByteArray bytes() const;

private:
    // The file's bytes in order, as few pieces as the lines allow.
    std::vector<QByteArrayView> pieces() const;

    using Section = QList<QByteArray>;
    struct Group {
        QString name;
        qsizetype section;
        qsizetype lastLine; // the header or the group's last key line
    };

    void appendGroup(const QString &name, const QByteArray &line);
    void insertLine(qsizetype section, qsizetype at, QByteArray line, const QByteArray &neighbour);
    // Where the key lines of a group and key are found: the group's index beside the number of
    // the key's name (given to each name once, adding it when asked to); nothing for a name
    // the text does not hold.
    std::optional<quint64> keyAt(qsizetype group, const QString &key) const;
    quint64 addKeyAt(qsizetype group, const QString &key);

    const QByteArray m_data; // the file as read; the lines not rewritten point into it
    QList<Section> m_sections{Section()};
    bool m_finalNewline = false;
    QList<Group> m_groups;
    QHash<QString, qsizetype> m_groupAt;
    // The line (within its group's section) of every key of every group, by keyAt: one small
    // table for the file, as a table per group would cost each group kilobytes.
    QHash<quint64, qsizetype> m_keyLines;
    QHash<QString, quint32> m_keyNumbers;
};

IniText::IniText(QByteArray data) : m_data(std::move(data))
{
    if (m_data.isEmpty())
        return;
    m_finalNewline = m_data.endsWith('\n');
    const qsizetype end = m_data.size() - (m_finalNewline ? 1 : 0);
    Group *current = nullptr;
    for (qsizetype start = 0; start <= end;) {
        qsizetype stop = m_data.indexOf('\n', start);
        if (stop < 0 || stop > end)
            stop = end;
        const QByteArray raw = QByteArray::fromRawData(m_data.constData() + start, stop - start);
        start = stop + 1;
        const bool bom =
            m_sections.size() == 1 && m_sections[0].isEmpty() && raw.startsWith("\xEF\xBB\xBF");
        const Line line = readLine(QString::fromUtf8(bom ? raw.mid(3) : raw).trimmed());
        if (line.kind == Line::Header) {
            // A section is complete: it keeps only the room its lines take.
            m_sections.last().squeeze();
            m_sections.append(Section());
            current = nullptr;
            if (!line.name.isEmpty() && !m_groupAt.contains(line.name)) {
                m_groupAt.insert(line.name, m_groups.size());
                m_groups.append({line.name, m_sections.size() - 1, 0});
                current = &m_groups.last();
            }
        } else if (line.kind == Line::KeyValue && current) {
            current->lastLine = m_sections.last().size();
            const quint64 at = addKeyAt(m_groups.size() - 1, line.name);
            if (!m_keyLines.contains(at)) // the first line of a key wins
                m_keyLines.insert(at, current->lastLine);
        }
        m_sections.last().append(raw);
    }
}

std::optional<quint64> IniText::keyAt(qsizetype group, const QString &key) const
{
    const auto number = m_keyNumbers.constFind(key);
    if (number == m_keyNumbers.cend())
        return std::nullopt;
    return quint64(group) << 32 | *number;
}

quint64 IniText::addKeyAt(qsizetype group, const QString &key)
{
    auto number = m_keyNumbers.constFind(key);
    if (number == m_keyNumbers.cend())
        number = m_keyNumbers.insert(key, quint32(m_keyNumbers.size()));
    return quint64(group) << 32 | *number;
}

std::optional<QString> IniText::value(const QString &group, const QString &key) const
{
    const auto g = m_groupAt.constFind(group);
    if (g == m_groupAt.cend())
        return std::nullopt;
    const std::optional<quint64> at = keyAt(*g, key);
    const auto e = at ? m_keyLines.constFind(*at) : m_keyLines.cend();
    if (e == m_keyLines.cend())
        return std::nullopt;
    const QByteArray &line = m_sections.at(m_groups.at(*g).section).at(*e);
    return readLine(QString::fromUtf8(line).trimmed()).value;
}

QStringList IniText::groups() const
{
    QStringList names;
    names.reserve(m_groups.size());
    for (const Group &g : m_groups)
        names.append(g.name);
    return names;
}

// A new line ends like the line it follows, so a file written with CR LF stays that way.
void IniText::insertLine(qsizetype section, qsizetype at, QByteArray line,
                         const QByteArray &neighbour)
{
    if (neighbour.endsWith('\r'))
        line.append('\r');
    Section &lines = m_sections[section];
    if (section == m_sections.size() - 1 && at == lines.size())
        m_finalNewline = true;
    lines.insert(at, line);
}

void IniText::appendGroup(const QString &name, const QByteArray &line)
{
    const Section &end = m_sections.last();
    const QByteArray last = end.isEmpty() ? QByteArray() : end.last();
    if (!last.trimmed().isEmpty())
        insertLine(m_sections.size() - 1, end.size(), QByteArray(), last);
    m_sections.append(Section());
    const qsizetype section = m_sections.size() - 1;
    insertLine(section, 0, (QLatin1Char('[') + name + QLatin1Char(']')).toUtf8(), last);
    insertLine(section, 1, line, last);
    m_groupAt.insert(name, m_groups.size());
    m_groups.append({name, section, 1});
}

bool IniText::set(const QString &group, const QString &key, const QString &value)
{
    const QByteArray line = (key + QLatin1String(" = ") + value).toUtf8();
    const auto g = m_groupAt.constFind(group);
    if (g == m_groupAt.cend()) {
        appendGroup(group, line);
        m_keyLines.insert(addKeyAt(m_groups.size() - 1, key), 1);
        return true;
    }
    Group &found = m_groups[*g];
    Section &lines = m_sections[found.section];
    const std::optional<quint64> at = keyAt(*g, key);
    const auto e = at ? m_keyLines.constFind(*at) : m_keyLines.cend();
    if (e == m_keyLines.cend()) {
        // Every key line of the group lies at or before lastLine, so no entry moves.
        const qsizetype at = found.lastLine + 1;
        insertLine(found.section, at, line, lines.at(found.lastLine));
        m_keyLines.insert(addKeyAt(*g, key), at);
        found.lastLine = at;
        return true;
    }
    // What a reading of each line gives: the same value is no change.
    QByteArray &old = lines[*e];
    if (readLine(QString::fromUtf8(old).trimmed()).value ==
        readLine(QString::fromUtf8(line).trimmed()).value)
        return false;
    old = old.endsWith('\r') ? line + '\r' : line;
    return true;
}

// Lines still as read lie in m_data in their order, each followed by its line break there, so
// a run of them is one piece of m_data; a rewritten line and the break after it are pieces of
// their own. No other buffer holds an address inside m_data, so a line that starts where the
// last piece of m_data ends is the next line read.
std::vector<QByteArrayView> IniText::pieces() const
{
    static const char lineBreak = '\n';
    const char *const dataBegin = m_data.constData();
    const char *const dataEnd = dataBegin + m_data.size();
    std::vector<QByteArrayView> pieces;
    const char *runBegin = dataBegin; // the piece of m_data being gathered
    const char *runEnd = dataBegin;
    const auto endRun = [&] {
        if (runEnd != runBegin)
            pieces.emplace_back(runBegin, runEnd);
    };
    for (const Section &s : m_sections) {
        for (const QByteArray &line : s) {
            const char *const lineEnd = line.constData() + line.size();
            if (line.constData() != runEnd) {
                endRun();
                const bool read = std::less_equal<const char *>()(dataBegin, line.constData()) &&
                                  std::less<const char *>()(line.constData(), dataEnd);
                runBegin = runEnd = read ? line.constData() : nullptr;
            }
            if (runEnd && lineEnd < dataEnd) {
                runEnd = lineEnd + 1;
                continue;
            }
            endRun();
            pieces.emplace_back(line.constData(), line.size());
            pieces.emplace_back(&lineBreak, 1);
            runBegin = runEnd = nullptr;
        }
    }
    endRun();
    if (!m_finalNewline && !pieces.empty()) {
        pieces.back().chop(1);
        if (pieces.back().isEmpty())
            pieces.pop_back();
    }
    return pieces;
}

QByteArray IniText::bytes() const
{
    const std::vector<QByteArrayView> parts = pieces();
    qsizetype size = 0;
    for (const QByteArrayView part : parts)
        size += part.size();
    QByteArray data;
    data.reserve(size);
    for (const QByteArrayView part : parts)
        data.append(part);
    return data;
}

namespace
{

// False when something is there but cannot be read as a regular file; an absent file reads as
// empty. status is taken before the reading, so a change made during it shows as another file
// later.
bool readFile(const QString &file, QByteArray *data, struct stat *status)
{
    return RegularFile::read(file, data, RegularFile::maxBytes, status) !=
           RegularFile::Outcome::Refused;
}

// The file at a path, opened (created empty where there is none) and held under an exclusive
// flock while this lives. Writers replace the file by renaming a new one over it, so once the
// lock is won the path must still name the locked file; if not, the new file is locked instead.
class LockedFile
{
public:
    explicit LockedFile(const QString &path) : m_name(QFile::encodeName(path))
    {
        for (;;) {
            openOrCreate();
            if (m_fd < 0 || ::fstat(m_fd, &m_info) != 0 || !S_ISREG(m_info.st_mode) || !lock())
                break;
            if (stillAtPath())
                return;
            ::close(m_fd);
        }
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    ~LockedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

    // False when the file could not be opened, locked or read.
    bool read(QByteArray *data) const
    {
        QFile f;
        if (m_fd < 0 || !f.open(m_fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return false;
        *data = f.readAll();
        return f.error() == QFileDevice::NoError;
    }
    bool isOpen() const { return m_fd >= 0; }
    const struct stat &info() const { return m_info; }

    // Takes away the file made to be locked, while it is still empty: a flush that stored
    // nothing leaves no file where there was none. Writers waiting for the lock then find the
    // path no longer names the file they locked and start again.
    void removeIfMadeHere() const
    {
        struct stat now {
        };
        if (m_made && ::fstat(m_fd, &now) == 0 && now.st_size == 0 && stillAtPath())
            ::unlink(m_name.constData());
    }

private:
    // Non-blocking, so that a FIFO at the path cannot hang the open. A file is made only where
    // no entry is: a link at the name is never followed to make one, so a dangling link fails
    // the open instead of creating the file it names. An existing file, a link to one too, is
    // opened as it is. A name taken away between the two opens is tried again.
    void openOrCreate()
    {
        const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        m_fd = -1;
        for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
            m_fd = ::open(m_name.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
            m_made = m_fd >= 0;
            if (!m_made && errno == EEXIST)
                m_fd = ::open(m_name.constData(), flags);
            if (m_fd < 0 && errno != ENOENT)
                return;
        }
    }
    bool stillAtPath() const
    {
        struct stat now {
        };
        return ::stat(m_name.constData(), &now) == 0 && now.st_dev == m_info.st_dev &&
               now.st_ino == m_info.st_ino;
    }
    bool lock() const
    {
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR)
                return false;
        }
        return true;
    }

    QByteArray m_name;
    int m_fd = -1;
    bool m_made = false;
    struct stat m_info {
    };
};

} // namespace

ZConfig::ZConfig(const QString &handsetFile, bool create)
    : ZConfig(OwnFile{handsetPath(handsetFile)}, create)
{
    m_handsetFile = true;
}

ZConfig::ZConfig(const OwnFile &file, bool create)
    : m_file(file.path), m_text(std::make_unique<IniText>())
{
    if (create) {
        // Only where no entry is, so a link at the name makes nothing where it points.
        const int fd = ::open(QFile::encodeName(m_file).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            ::close(fd);
    }
    QByteArray data;
    struct stat status {
    };
    if (readFile(m_file, &data, &status)) {
        m_text = std::make_unique<IniText>(std::move(data));
        if (status.st_ino != 0)
            m_seen = seenOf(status);
    }
}

bool ZConfig::Seen::operator==(const Seen &other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

ZConfig::Seen ZConfig::seenOf(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

ZConfig::~ZConfig() = default;

QString ZConfig::readEntry(const QString &group, const QString &key, const QString &def) const
{
    return m_text->value(group, key).value_or(def);
}

bool ZConfig::readBoolEntry(const QString &group, const QString &key, bool def) const
{
    const std::optional<QString> value = m_text->value(group, key);
    if (!value)
        return def;
    const QString word = value->toLower();
    if (word == QLatin1String("1") || word == QLatin1String("true") ||
        word == QLatin1String("yes") || word == QLatin1String("on"))
        return true;
    if (word == QLatin1String("0") || word == QLatin1String("false") ||
        word == QLatin1String("no") || word == QLatin1String("off"))
        return false;
    return def;
}

int ZConfig::readNumEntry(const QString &group, const QString &key, int def) const
{
    const std::optional<QString> value = m_text->value(group, key);
    if (!value)
        return def;
    bool ok = false;
    const int number = value->toInt(&ok, 10);
    return ok ? number : def;
}

int ZConfig::readNumEntry(const QString &group, const QString &key, int def, Range range) const
{
    const std::optional<QString> value = m_text->value(group, key);
    if (!value)
        return def;
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(*value).hasMatch())
        return def;
    bool fits = false;
    const qlonglong number = value->toLongLong(&fits, 10);
    if (!fits)
        return value->startsWith(QLatin1Char('-')) ? range.minimum : range.maximum;
    return int(qBound(qlonglong(range.minimum), number, qlonglong(range.maximum)));
}

bool ZConfig::writeEntry(const QString &group, const QString &key, const QString &value)
{
    if (!isGroupName(group) || !isKeyName(key))
        return false;
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_textChanged = m_text->set(group, key, oneLine) || m_textChanged;
    m_pending.append({group, key, oneLine});
    return true;
}

bool ZConfig::writeEntry(const QString &group, const QString &key, const char *value)
{
    return writeEntry(group, key, QString::fromUtf8(value));
}

bool ZConfig::writeEntry(const QString &group, const QString &key, bool value)
{
    return writeEntry(group, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ZConfig::writeEntry(const QString &group, const QString &key, int value)
{
    return writeEntry(group, key, QString::number(value));
}

QStringList ZConfig::groupList() const
{
    return m_text->groups();
}

bool ZConfig::flush()
{
    if (m_pending.isEmpty())
        return true;
    const LockedFile locked(m_file);
    if (!locked.isOpen())
        return false;
    // A handset file that is a link may name another file of the handset, never one outside.
    if (m_handsetFile && !liesInsideHandset(m_file))
        return false;
    const Seen onDisk = seenOf(locked.info());
    // Another program changed the file since: the writes go onto its content as it is now.
    std::unique_ptr<IniText> fresh;
    bool changed = m_textChanged;
    if (!(onDisk == m_seen)) {
        QByteArray data;
        if (!locked.read(&data))
            return false;
        fresh = std::make_unique<IniText>(std::move(data));
        changed = false;
        for (const Write &w : std::as_const(m_pending))
            changed = fresh->set(w.group, w.key, w.value) || changed;
    }
    Seen written = onDisk;
    if (changed) {
        FileReplace::Companion out(m_file, FileReplace::AtLink::Follow, &locked.info());
        struct stat status {
        };
        // Settings are small and saved often: the folder is left to the system to sync.
        if (!out.write((fresh ? *fresh : *m_text).bytes()) || !out.commit(&status, false)) {
            locked.removeIfMadeHere();
            return false;
        }
        written = seenOf(status);
    }
    if (fresh)
        m_text = std::move(fresh);
    m_seen = written;
    m_pending.clear();
    m_textChanged = false;
    return true;
}
