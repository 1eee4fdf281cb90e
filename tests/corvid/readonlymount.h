#pragma once

#include "fulldisk.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// A folder of the test's own tree made read-only by a bind mount over it, in the test
// program's private mount namespace (see fulldisk.h); undone when it goes. Even root cannot
// change what is below it, so removals and rewrites there fail for real.
class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const QString &hostFolder) : folder(QFile::encodeName(hostFolder))
    {
        if (!FullDiskDetail::namespaceRefusal.empty()) {
            refusal = QString::fromStdString(FullDiskDetail::namespaceRefusal);
            return;
        }
        if (::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0) {
            refusal = QStringLiteral("bind mount refused: ") +
                      QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted = true;
        if (::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr) != 0)
            refusal = QStringLiteral("read-only remount refused: ") +
                      QString::fromLocal8Bit(std::strerror(errno));
    }
    ~ReadOnlyMount()
    {
        if (mounted)
            ::umount2(folder.constData(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount &) = delete;
    ReadOnlyMount &operator=(const ReadOnlyMount &) = delete;

    bool isReadOnly() const { return refusal.isEmpty(); }
    QString whyNot() const { return refusal; }

private:
    QByteArray folder;
    QString refusal;
    bool mounted = false;
};
