#pragma once

// Runs the qcop tool as the other process of a channel test.

#include "platform/qcopchannel.h"

#include <QProcess>
#include <QTest>

#include <memory>

inline QString qcopTool()
{
    return QString::fromLocal8Bit(qgetenv("HANDSET_TOOLS_DIR")) + QStringLiteral("/qcop");
}

struct QcopResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end.
inline QcopResult
runToEnd(const QString &program, const QStringList &args,
         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    QcopResult r;
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Runs qcop to its end.
inline QcopResult runQcop(const QStringList &args,
                          const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return runToEnd(qcopTool(), args, env);
}

// Runs qcop with arguments that are bytes in no particular encoding (a NUL byte aside): a
// shell rebuilds each argument from octal escapes.
inline QcopResult runQcopWithBytes(const QList<QByteArray> &args)
{
    QString script = QStringLiteral("exec \"$0\"");
    for (const QByteArray &arg : args) {
        script += QStringLiteral(" \"$(printf '");
        for (const char c : arg)
            script += QString::asprintf("\\%03o", uchar(c));
        script += QStringLiteral("')\"");
    }
    return runToEnd(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, qcopTool()});
}

// A qcop listen or watch child; the process is killed with the object.
class QcopChild
{
public:
    explicit QcopChild(const QStringList &args)
    {
        process.start(qcopTool(), args);
        process.waitForStarted();
    }
    ~QcopChild()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // The next line the child prints, without its line end; empty when none comes.
    QByteArray nextLine()
    {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(10000))
                return QByteArray();
        }
        return process.readLine().chopped(1);
    }

    // Sends probes until the child prints one, so it surely hears the channel; the probes
    // still on their way are skipped by nextLineAfterProbes().
    bool hears(const QCString &channel)
    {
        for (int i = 0; i < 100; ++i) {
            QCopChannel::send(channel, "probe()");
            if (process.waitForReadyRead(100))
                return true;
        }
        return false;
    }

    QByteArray nextLineAfterProbes()
    {
        QByteArray line;
        do
            line = nextLine();
        while (line == "probe() ");
        return line;
    }

    QProcess process;
};
