/*
 * Extracts single fields and mapped file paths from a process's "status" and "maps" files, both
 * located through handsetPath(). A file that cannot be opened gives the same result as one without
 * a match.
 */
#include "processinfo.h"

#include "handsetroot.h"

#include <QFile>
#include <QTextStream>

namespace
{
QString procFile(int pid, const char *name)
{
    return handsetPath(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
}
} // namespace

QString readStatusField(int pid, const QString &key, bool wholeLine)
{
    const QString missing = wholeLine ? key : QString();
    QFile file(procFile(pid, "status"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return missing;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        if (!line.contains(key))
            continue;
        // For the line "Threads:", tab, "3" this returns "Threads: 3", the tab made a blank; the
        // value alone is "3".
        if (wholeLine)
            return line.simplified();
        return line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
    }
    return missing;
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
        // System V shared memory appears under such a name although no file of that path exists.
        if (line.contains(QLatin1String("/SYSV")))
            continue;
        // The columns before the path hold no "/", so the first one starts it; anonymous mappings
        // and names such as "[heap]" have none and are left out.
        const int slash = line.indexOf(QLatin1Char('/'));
        const QString path = slash < 0 ? QString() : line.mid(slash).trimmed();
        if (path.isEmpty() || listed.contains(path))
            continue;
        listed += path + QLatin1Char('|');
        paths << path;
    }
    return paths;
}
