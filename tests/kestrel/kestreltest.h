#pragma once

// Helpers of the task manager's tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

// What the code under test writes to standard output while the object lives.
class CapturedStdout
{
public:
    CapturedStdout()
    {
        if (!file.open())
            qFatal("cannot capture standard output");
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
    }
    ~CapturedStdout() { restore(); }

    // Everything written so far, standard output restored.
    QByteArray text()
    {
        restore();
        file.seek(0);
        return file.readAll();
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};

inline const QByteArray separator = QByteArray(68, '=') + '\n';

// Writes a picture of that size, so a test can tell which file a row shows by its size.
inline void writePicture(const QString &path, int size)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    if (!picture.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
}
