#pragma once

// The session's window manager, started on the test's own X server with a home of its own.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class Openbox
{
public:
    // Starts it and waits until it manages windows; false when it did not start.
    bool start()
    {
        if (!home.isValid())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(env);
        const QString ready = home.filePath(QStringLiteral("ready"));
        process.start(QStringLiteral("openbox"),
                      {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                       QStringLiteral("touch ") + ready});
        return process.waitForStarted() &&
               QTest::qWaitFor([&ready] { return QFile::exists(ready); }, 20000);
    }
    ~Openbox()
    {
        process.terminate();
        process.waitForFinished();
    }

    // The windows it manages, bottom to top, as it announces them on the root window.
    static QList<quint64> stacking() { return rootWindows("_NET_CLIENT_LIST_STACKING"); }
    // The window it gave the keys to; 0 when none.
    static quint64 activeWindow()
    {
        const QList<quint64> active = rootWindows("_NET_ACTIVE_WINDOW");
        return active.isEmpty() ? 0 : active.first();
    }

private:
    static QList<quint64> rootWindows(const char *property)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QString::fromLatin1(property)});
        QList<quint64> windows;
        if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
            return windows;
        const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
        const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
        for (const QRegularExpressionMatch &match : id.globalMatch(text))
            windows << match.captured().toULongLong(nullptr, 16);
        return windows;
    }

    QTemporaryDir home;
    QProcess process;
};
