#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/stat.h>

// Replaces a file's content so that a crash or a full disk at any point leaves either the old
// content or the new one, whole. The new content goes to a companion made fresh in the file's
// folder under a unique name (created exclusively, never through a link, so nothing planted
// beside the file is ever opened), takes the file's owner and permissions, is flushed to disk
// and renamed over the file, and the folder is synced. A companion that could not be written
// completely is removed and the file left as it was.
namespace FileReplace
{
// What a link at the file's own name means: the handset's settings and registries may be links
// to the file they name, which is then replaced; an export replaces the link itself.
enum class AtLink { Follow, Replace };

// A new content being written; renamed over the file by commit(), removed when dropped without.
class Companion
{
public:
    // A companion for the file at this host path. like: the status of the file replaced, whose
    // owner and permissions the new one takes; null for a new file with the usual permissions.
    Companion(const QString &hostFile, AtLink atLink, const struct stat *like);
    ~Companion();
    Companion(const Companion &) = delete;
    Companion &operator=(const Companion &) = delete;

    // False once anything failed (the companion could not be made, or a write failed).
    bool isGood() const { return m_fd >= 0; }
    bool write(QByteArrayView bytes);
    // Flushes the companion to disk and renames it over the file. written, when given, receives
    // the status of the new file. The folder is synced too, so the new file survives a power cut
    // at once, unless syncFolder is false: then a crash leaves the old file or the new one.
    bool commit(struct stat *written = nullptr, bool syncFolder = true);

private:
    void discard();

    QByteArray m_target;
    QByteArray m_name;
    int m_fd = -1;
};

// True when the file at this host path now holds content. A file that does not exist yet is
// created (with the usual permissions) only when mayCreate is set. With AtLink::Follow a name
// that is not a regular file (a folder, a FIFO) is refused; with AtLink::Replace anything but
// a folder is replaced as an entry.
bool replace(const QString &hostFile, const QByteArray &content, bool mayCreate = false,
             AtLink atLink = AtLink::Follow);

// For tests: stops the replacing dead, as a crash would, just before its Nth file operation
// (each write, flush and rename counts, from 1 on, across every replace after this call);
// 0 never stops. stopped() tells whether it has stopped since.
void stopBeforeOperation(int n);
bool stopped();
} // namespace FileReplace
