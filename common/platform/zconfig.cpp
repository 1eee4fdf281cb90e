#include "zconfig.h"

#include "handsetroot.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <utility>

// The lines of one INI file as read, with an index of the first occurrence of every group and
// key. Edits change the lines and rebuild the index; bytes() gives the file back.
class IniText
{
public:
    // False when the file exists but cannot be read (then the text is empty).
    bool load(const QString &file);
    const QString *value(const QString &group, const QString &key) const;
    QStringList groups() const;
    // True when the text changed.
    bool set(const QString &group, const QString &key, const QString &value);
    QByteArray bytes() const;

private:
    struct Entry {
        qsizetype line;
        QString value;
    };
    struct Group {
        QString name;
        qsizetype lastLine; // the header or the group's last key line
        QHash<QString, Entry> entries;
    };

    void index();
    void insertLine(qsizetype at, QByteArray line, const QByteArray &neighbour);

    QList<QByteArray> m_lines;
    bool m_finalNewline = false;
    QList<Group> m_groups;
    QHash<QString, qsizetype> m_groupAt;
};

bool IniText::load(const QString &file)
{
    *this = IniText();
    const QFileInfo info(file);
    if (!info.exists())
        return true;
    QFile f(file);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    if (data.isEmpty())
        return true;
    m_finalNewline = data.endsWith('\n');
    if (m_finalNewline)
        data.chop(1);
    m_lines = data.split('\n');
    index();
    return true;
}

void IniText::index()
{
    m_groups.clear();
    m_groupAt.clear();
    qsizetype current = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        QByteArray raw = m_lines.at(i);
        if (i == 0 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        const QString text = QString::fromUtf8(raw).trimmed();
        if (text.startsWith(QLatin1Char('['))) {
            const qsizetype close = text.indexOf(QLatin1Char(']'));
            const QString name = close > 0 ? text.mid(1, close - 1).trimmed() : QString();
            current = -1;
            if (!name.isEmpty() && !m_groupAt.contains(name)) {
                current = m_groups.size();
                m_groupAt.insert(name, current);
                m_groups.append({name, i, {}});
            }
            continue;
        }
        if (current < 0 || text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        const QString key = text.left(eq).trimmed();
        if (eq < 0 || key.isEmpty())
            continue;
        Group &group = m_groups[current];
        group.lastLine = i;
        if (!group.entries.contains(key))
            group.entries.insert(key, {i, text.mid(eq + 1).trimmed()});
    }
}

const QString *IniText::value(const QString &group, const QString &key) const
{
    const auto g = m_groupAt.constFind(group);
    if (g == m_groupAt.cend())
        return nullptr;
    const auto &entries = m_groups.at(*g).entries;
    const auto e = entries.constFind(key);
    return e == entries.cend() ? nullptr : &e->value;
}

QStringList IniText::groups() const
{
    QStringList names;
    for (const Group &g : m_groups)
        names.append(g.name);
    return names;
}

// A new line ends like the line it follows, so a file written with CR LF stays that way.
void IniText::insertLine(qsizetype at, QByteArray line, const QByteArray &neighbour)
{
    if (neighbour.endsWith('\r'))
        line.append('\r');
    if (at == m_lines.size())
        m_finalNewline = true;
    m_lines.insert(at, line);
}

bool IniText::set(const QString &group, const QString &key, const QString &value)
{
    const QByteArray line = (key + QLatin1String(" = ") + value).toUtf8();
    const auto g = m_groupAt.constFind(group);
    if (g == m_groupAt.cend()) {
        const QByteArray last = m_lines.isEmpty() ? QByteArray() : m_lines.last();
        if (!last.trimmed().isEmpty())
            insertLine(m_lines.size(), QByteArray(), last);
        insertLine(m_lines.size(), (QLatin1Char('[') + group + QLatin1Char(']')).toUtf8(), last);
        insertLine(m_lines.size(), line, last);
    } else {
        const Group &found = m_groups.at(*g);
        const auto e = found.entries.constFind(key);
        if (e == found.entries.cend()) {
            insertLine(found.lastLine + 1, line, m_lines.at(found.lastLine));
        } else {
            if (e->value == value.trimmed())
                return false;
            QByteArray &old = m_lines[e->line];
            old = old.endsWith('\r') ? line + '\r' : line;
        }
    }
    index();
    return true;
}

QByteArray IniText::bytes() const
{
    QByteArray data = m_lines.join('\n');
    if (m_finalNewline)
        data.append('\n');
    return data;
}

ZConfig::ZConfig(const QString &path, bool create)
    : m_file(handsetPath(path)), m_text(std::make_unique<IniText>())
{
    if (create && !QFileInfo::exists(m_file)) {
        QFile f(m_file);
        f.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    m_text->load(m_file);
}

ZConfig::~ZConfig() = default;

QString ZConfig::readEntry(const QString &group, const QString &key, const QString &def) const
{
    const QString *value = m_text->value(group, key);
    return value ? *value : def;
}

bool ZConfig::readBoolEntry(const QString &group, const QString &key, bool def) const
{
    const QString *value = m_text->value(group, key);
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
    const QString *value = m_text->value(group, key);
    if (!value)
        return def;
    bool ok = false;
    const int number = value->toInt(&ok, 10);
    return ok ? number : def;
}

void ZConfig::writeEntry(const QString &group, const QString &key, const QString &value)
{
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_text->set(group, key, oneLine);
    m_pending.append({group, key, oneLine});
}

void ZConfig::writeEntry(const QString &group, const QString &key, const char *value)
{
    writeEntry(group, key, QString::fromUtf8(value));
}

void ZConfig::writeEntry(const QString &group, const QString &key, bool value)
{
    writeEntry(group, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ZConfig::writeEntry(const QString &group, const QString &key, int value)
{
    writeEntry(group, key, QString::number(value));
}

QStringList ZConfig::groupList() const
{
    return m_text->groups();
}

bool ZConfig::flush()
{
    if (m_pending.isEmpty())
        return true;
    auto onDisk = std::make_unique<IniText>();
    if (!onDisk->load(m_file))
        return false;
    bool changed = false;
    for (const Write &w : std::as_const(m_pending))
        changed = onDisk->set(w.group, w.key, w.value) || changed;
    if (changed) {
        // Flushed by hand: commit alone renames a file whose buffered write failed (disk full).
        QSaveFile out(m_file);
        const QByteArray data = onDisk->bytes();
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush() ||
            !out.commit())
            return false;
    }
    m_text = std::move(onDisk);
    m_pending.clear();
    return true;
}
