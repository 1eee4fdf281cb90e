#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A handset tree in a temporary folder of its own, EZX_ROOT pointing at it while it lives (the
// root that was set before comes back after), for a test, a fuzz target or a benchmark. Files and
// folders are named by their handset paths. A failure to make or write it ends the program: a
// fixture that is not there would only make what runs on it say something wrong.
class ScratchRoot
{
public:
    enum class Storage { Disk, Memory }; // Memory: /dev/shm where the host has one

    explicit ScratchRoot(Storage storage = Storage::Disk);
    ~ScratchRoot();
    ScratchRoot(const ScratchRoot &) = delete;
    ScratchRoot &operator=(const ScratchRoot &) = delete;

    // The host path of the tree's root, and of a handset path inside it.
    QString root() const { return dir.path(); }
    QString file(const QString &handsetPath) const { return dir.path() + handsetPath; }

    void makeFolder(const QString &handsetPath) const;
    // Makes the file at a handset path hold exactly these bytes, its folder made first; gives
    // its host path.
    QString write(const QString &handsetPath, const QByteArray &bytes) const;
    // The file's bytes; empty when it cannot be read.
    QByteArray read(const QString &handsetPath) const;

private:
    QByteArray previousRoot;
    QTemporaryDir dir;
};
