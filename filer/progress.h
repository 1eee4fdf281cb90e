#pragma once

#include "heldfolder.h"

#include <QByteArray>
#include <QString>

#include <memory>

// What an entry holds: the bytes of its regular files and its entries (itself included),
// links not followed.
struct TreeSize {
    qint64 bytes = 0;
    qint64 entries = 0;
};
TreeSize treeSize(int folderFd, const QByteArray &name);

// "3.2 of 80 MB": amounts in the unit the total needs, with one decimal where it tells.
QString sizeProgressText(qint64 done, qint64 total);
// "12 of 40 entries"
QString entryProgressText(qint64 done, qint64 total);

// How far a command has come, measured while it runs: the bytes of the entry a copy makes, or
// the entries a delete has removed. The totals are counted before the command starts.
class Progress
{
public:
    enum class Count { Nothing, Bytes, Entries };

    Progress() = default;
    // The bytes of the entry named source in from, as made at made in into (what made held
    // before does not count).
    static Progress ofCopy(const HeldFolder &from, const QByteArray &source, const HeldFolder &into,
                           const QByteArray &made);
    // The entries of the entry named name in folder, as they go.
    static Progress ofDelete(const HeldFolder &folder, const QByteArray &name);

    bool isShown() const { return count != Count::Nothing; }
    // Measures again; the amount done, of total.
    qint64 measure() const;
    qint64 total() const { return all; }
    QString text(qint64 done) const;

private:
    Count count = Count::Nothing;
    std::shared_ptr<HeldFolder> folder;
    QByteArray entry;
    qint64 all = 0;
    qint64 before = 0;
};
