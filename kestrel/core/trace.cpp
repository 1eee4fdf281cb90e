/*
 * Writes progress lines to standard output and debug lines through Qt. A counter shared by
 * SilentTraces and traceLine mutes the progress lines while it is above zero; debugTrace does not
 * look at it.
 */
#include "core/trace.h"

#include "platform/handsetroot.h"

#include <QDebug>

#include <cstdio>

namespace
{
const char separatorLine[] =
    "====================================================================\n";
// 68 signs, the line feed and the closing NUL make 70 bytes.
static_assert(sizeof(separatorLine) == 68 + 2, "a separator is 68 characters and a line end");
int silentDepth = 0;
} // namespace

SilentTraces::SilentTraces()
{
    // A count and not a flag, so nested guards stay silent until the outermost ends.
    ++silentDepth;
}

SilentTraces::~SilentTraces()
{
    --silentDepth;
}

void traceLine(const QString &message, bool separatorBefore, bool separatorAfter)
{
    if (silentDepth > 0)
        return;
    if (separatorBefore)
        std::fputs(separatorLine, stdout);
    if (!message.isNull()) {
        const QByteArray text = message.toLatin1();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fputc('\n', stdout);
    }
    if (separatorAfter)
        std::fputs(separatorLine, stdout);
    // Traces interleave with the debug lines on a terminal and survive a crash right after.
    std::fflush(stdout);
}

QString tracedPath(const QString &file)
{
    const QString inTree = handsetPathOf(file);
    return inTree.isEmpty() ? file : inTree;
}

void debugTrace(const QString &message)
{
    qDebug().noquote() << message;
}
