/*
 * Gets a descriptor in at most three rounds of opening what exists, creating what doesn't, then
 * checking the result.
 */
#include "platform/appendfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AppendFile
{
int open(const QString &hostPath)
{
    const QByteArray name = QFile::encodeName(hostPath);
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    // A file made by another writer between the two opens is opened on the next round.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Without O_NONBLOCK, opening a FIFO for writing would wait for a reader; the flag is
        // cleared once the file proves regular.
        int fd = ::open(name.constData(), flags | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT)
            fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        // A link at the name ends here: O_NOFOLLOW makes the open fail with neither errno handled
        // above.
        if (fd < 0)
            return -1;
        struct stat st {
        };
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return -1;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    return -1;
}
} // namespace AppendFile
