#pragma once

// Helpers of the task manager's tests.

#include "core/zlanguage.h"
#include "core/zsettings.h"
#include "fixturetree.h"
#include "handsettest.h"
#include "platform/channels.h"
#include "stdoutcapture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

inline const QByteArray separator = QByteArray(68, '=') + '\n';

// Writes a picture of that size, so a test can tell which file a row shows by its size; in
// another format than PNG when asked, whatever the file's name says.
inline void writePicture(const QString &path, int size, const char *format = "PNG")
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    if (!picture.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
}

// What a crafted handset tree may hold where a kernel file should be: a FIFO (nobody writes to
// it), a folder, or a file far larger than any kernel file that starts with text (its tail a
// hole, so it costs no disk).
enum class KernelFileStandIn { Fifo, Folder, Huge };
inline void plantKernelFile(const FixtureTree &tree, const QString &handsetFile,
                            KernelFileStandIn kind, const QByteArray &start = {})
{
    tree.makeFolder(QFileInfo(handsetFile).path());
    const QByteArray host = QFile::encodeName(tree.file(handsetFile));
    if (kind == KernelFileStandIn::Fifo && ::mkfifo(host.constData(), 0600) != 0)
        qFatal("cannot make a FIFO at %s", host.constData());
    if (kind == KernelFileStandIn::Folder)
        tree.makeFolder(handsetFile + QLatin1Char('/'));
    if (kind == KernelFileStandIn::Huge) {
        tree.write(handsetFile, start);
        if (::truncate(host.constData(), 64 * 1024 * 1024) != 0)
            qFatal("cannot grow %s", host.constData());
    }
}

// A child of the test (appchild.cpp) holding the application channel of its own process id,
// as a running application does, until the test ends it. program: the child's file, under
// another name when it is a link to it; arguments make its command line what a test needs
// ("--quit-on-request": it ends on the quit request).
class AppChild
{
public:
    explicit AppChild(const QStringList &arguments = {},
                      const QString &program = QStringLiteral(HANDSET_BINARY_DIR
                                                              "/tests/kestrel_appchild"))
    {
        process.start(program, arguments);
        if (!process.waitForReadyRead(20000) || process.readLine() != "ready\n")
            qFatal("the application child did not start");
        if (!QTest::qWaitFor(
                [this] { return QCopChannel::isRegistered(Channel::application(pid())); },
                patienceMs()))
            qFatal("the application child's channel never showed");
    }
    ~AppChild()
    {
        process.kill();
        process.waitForFinished();
    }
    AppChild(const AppChild &) = delete;
    AppChild &operator=(const AppChild &) = delete;
    int pid() const { return int(process.processId()); }

    QProcess process;
};

// The task manager's folder for one test: a copy of the program's files as built (language
// files, pictures; English loaded), and the settings and texts read as at start.
class KestrelFolder
{
public:
    KestrelFolder()
    {
        if (!dir.isValid())
            qFatal("cannot make a program folder");
        copyFolder(qEnvironmentVariable("HANDSET_APPS_DIR") + QStringLiteral("/kestrel"),
                   dir.path());
        settings = std::make_unique<ZSettings>(language, dir.path() + QStringLiteral("/kestrel"));
        language.loadLngFile(QStringLiteral("English.lng"));
    }
    // The host path of a file of the folder.
    QString file(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    ZLanguage language;
    std::unique_ptr<ZSettings> settings;

private:
    static void copyFolder(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QFileInfo &entry :
             source.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.fileName() == QLatin1String("kestrel"))
                continue; // the program itself
            if (entry.isDir())
                copyFolder(entry.filePath(), target);
            else if (!QFile::copy(entry.filePath(), target))
                qFatal("cannot copy %s", qPrintable(entry.filePath()));
        }
    }
};
