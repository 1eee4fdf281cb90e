/*
 * Reads single files of a process under "/proc" and reduces them to plain strings, numbers or path
 * lists. The command line is read with one raw system call, while status and map files go line by
 * line through a text stream. Nothing is cached, so each call sees the process as it is at that
 * moment, and a process that has gone shows up as a null, empty or zero result instead of an
 * error.
 */
#include "procfiles.h"

#include "handsetroot.h"

#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

namespace
{
const int cmdlineBytes = 1023;

QString procFile(int pid, const char *name)
{
    return handsetPath(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
}

// The first line of a status file that holds key; null when there is none or the file cannot
// be read.
QString statusLine(const QString &statusFile, const QString &key)
{
    QFile file(statusFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.contains(key))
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
    const int fd =
        ::open(QFile::encodeName(procFile(pid, "cmdline")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    char bytes[cmdlineBytes];
    // One read is enough for the limit of 1023 bytes; a longer command line is cut there.
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    if (n <= 0)
        return QString();
    qsizetype length = n;
    if (bytes[length - 1] == '\n')
        --length;
    for (qsizetype i = 0; i < length; ++i) {
        // The cast matters where char is signed: a Latin-1 letter such as 0xE9 would be negative
        // and be blanked as well. The arguments "vi", "-R", each ended by a NUL, come out as "vi
        // -R " with a trailing blank.
        if (uchar(bytes[i]) <= 0x1f)
            bytes[i] = ' ';
    }
    // A file holding only a line feed ends here, so callers need to test just for null.
    if (length == 0)
        return QString();
    return QString::fromLatin1(bytes, length);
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
    QFile file(procFile(pid, "maps"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return paths;
    // Every path listed so far, each followed by "|"; a path found in it anywhere is not
    // listed again.
    QString listed;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.contains(QLatin1String("/SYSV")))
            continue;
        // The address, permission, offset, device and inode columns hold no "/", so the first one
        // starts the path. Lines such as "[heap]" have none and are skipped.
        const int slash = line.indexOf(QLatin1Char('/'));
        const QString path = slash < 0 ? QString() : line.mid(slash).trimmed();
        if (path.isEmpty() || listed.contains(path))
            continue;
        listed += path + QLatin1Char('|');
        paths << path;
    }
    return paths;
}
