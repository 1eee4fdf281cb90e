#include "model/procfiles.h"

#include "platform/handsetroot.h"
#include "platform/regularfile.h"

namespace
{
const int cmdlineBytes = 1023;

QString procFile(int pid, const char *name)
{
    return handsetPath(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
}

// The lines of a small kernel file, each without its line end; none when it cannot be read as
// a regular file (a FIFO or a folder in its place, one larger than any kernel writes).
QStringList linesOf(const QString &file)
{
    QStringList lines = QString::fromUtf8(RegularFile::bytes(file)).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// The line of a status file that starts with key; null when there is none or the file cannot
// be read.
QString statusLine(const QString &statusFile, const QString &key)
{
    for (const QString &line : linesOf(statusFile)) {
        if (line.startsWith(key))
            return line;
    }
    return QString();
}

QString valueOf(const QString &line)
{
    // With no ":" the index is -1 and the whole line is taken; a null line gives an empty value,
    // which threadGroupOf turns into 0 because toInt fails on it.
    return line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
}
} // namespace

QString readCmdline(int pid)
{
    QByteArray bytes = RegularFile::start(procFile(pid, "cmdline"), cmdlineBytes);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    for (char &byte : bytes) {
        if (uchar(byte) <= 0x1f)
            byte = ' ';
    }
    if (bytes.isEmpty())
        return QString();
    return QString::fromLatin1(bytes);
}

bool procHasCmdline(int pid)
{
    return !readCmdline(pid).isNull();
}

QString readStatusField(int pid, const QString &key, bool wholeLine)
{
    const QString line = statusLine(procFile(pid, "status"), key);
    if (line.isNull())
        return wholeLine ? key : QString();
    return wholeLine ? line.simplified() : valueOf(line);
}

int threadGroupOf(int pid, int tid)
{
    const QString line = statusLine(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(tid),
                                    QStringLiteral("Tgid:"));
    bool ok = false;
    const int tgid = valueOf(line).toInt(&ok);
    return ok ? tgid : 0;
}

QStringList mappedFiles(int pid)
{
    QStringList paths;
    // Every path listed so far, each followed by "|"; a path found in it anywhere is not
    // listed again.
    QString listed;
    for (const QString &line : linesOf(procFile(pid, "maps"))) {
        if (line.contains(QLatin1String("/SYSV")))
            continue;
        const int slash = line.indexOf(QLatin1Char('/'));
        const QString path = slash < 0 ? QString() : line.mid(slash).trimmed();
        if (path.isEmpty() || listed.contains(path))
            continue;
        listed += path + QLatin1Char('|');
        paths << path;
    }
    return paths;
}
