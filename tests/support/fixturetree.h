#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>

// A handset tree for one test: files and folders named by their handset paths, and EZX_ROOT
// pointing at it while the tree lives (the test program's empty root comes back after).
//
//     FixtureTree tree({{"/mmc/mmca1/a b.txt", "text"}, {"/mmc/mmca1/empty/", {}}});
//
// A path ending in "/" is a folder; every other path is a file with those bytes.
class FixtureTree
{
public:
    using Entries = QList<QPair<QString, QByteArray>>;

    explicit FixtureTree(const Entries &entries = {}) : previousRoot(qgetenv("EZX_ROOT"))
    {
        if (!dir.isValid())
            qFatal("cannot make a fixture tree: %s", qPrintable(dir.errorString()));
        qputenv("EZX_ROOT", QFile::encodeName(dir.path()));
        for (const auto &[path, bytes] : entries) {
            if (path.endsWith(QLatin1Char('/')))
                makeFolder(path);
            else
                write(path, bytes);
        }
    }
    ~FixtureTree() { qputenv("EZX_ROOT", previousRoot); }
    FixtureTree(const FixtureTree &) = delete;
    FixtureTree &operator=(const FixtureTree &) = delete;

    // The host path of the tree's root, and of a handset path inside it.
    QString root() const { return dir.path(); }
    QString file(const QString &handsetPath) const { return dir.path() + handsetPath; }

    void makeFolder(const QString &handsetPath) const
    {
        if (!QDir().mkpath(file(handsetPath)))
            qFatal("cannot make %s", qPrintable(file(handsetPath)));
    }
    void write(const QString &handsetPath, const QByteArray &bytes) const
    {
        makeFolder(QFileInfo(handsetPath).path());
        QFile f(file(handsetPath));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file(handsetPath)));
    }
    QByteArray read(const QString &handsetPath) const
    {
        QFile f(file(handsetPath));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QByteArray previousRoot;
    QTemporaryDir dir;
};

// The bytes of a PNG picture of that size in one colour, for a fixture's picture files.
inline QByteArray pngBytes(int width, int height, Qt::GlobalColor colour = Qt::gray)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}
