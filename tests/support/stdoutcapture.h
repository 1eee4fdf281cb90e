#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

// What the code under test writes to standard output while the object lives. What was caught
// goes on to standard error when standard output is restored, so that what the test itself
// reported meanwhile stays visible.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        if (!file.open())
            qFatal("cannot capture standard output");
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Everything written so far, standard output restored.
    QByteArray text()
    {
        restore();
        return captured;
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
        file.seek(0);
        captured = file.readAll();
        std::fwrite(captured.constData(), 1, size_t(captured.size()), stderr);
    }

    QTemporaryFile file;
    QByteArray captured;
    int saved = -1;
};
