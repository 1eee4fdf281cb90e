#pragma once

#include "scratch/scratchroot.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>

// A handset tree for one test, made of the entries given:
//
//     FixtureTree tree({{"/mmc/mmca1/a b.txt", "text"}, {"/mmc/mmca1/empty/", {}}});
//
// A path ending in "/" is a folder; every other path is a file with those bytes.
class FixtureTree : public ScratchRoot
{
public:
    using Entries = QList<QPair<QString, QByteArray>>;

    explicit FixtureTree(const Entries &entries = {})
    {
        for (const auto &[path, bytes] : entries) {
            if (path.endsWith(QLatin1Char('/')))
                makeFolder(path);
            else
                write(path, bytes);
        }
    }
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
