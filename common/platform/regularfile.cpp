#include "platform/regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile
{

namespace
{
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    const int fd;
};

// Reads at most limit + 1 bytes, so that a file that grew past the limit is seen to.
bool readUpTo(int fd, qint64 limit, QByteArray *data, qint64 expected)
{
    QByteArray buffer;
    // A file that tells its size is read into room for it; a kernel file tells none.
    buffer.reserve(qsizetype(qMin(expected, limit) + 1));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        buffer.append(chunk, qsizetype(n));
        if (buffer.size() > limit)
            return false;
    }
    *data = std::move(buffer);
    return true;
}
} // namespace

int open(const QString &hostPath, qint64 limit)
{
    const QByteArray name = QFile::encodeName(hostPath);
    // Non-blocking, so that the open of a FIFO returns at once; what it opened is looked at.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

Outcome read(const QString &hostPath, QByteArray *data, qint64 limit, struct stat *status)
{
    data->clear();
    const Descriptor file(open(hostPath, limit));
    if (file.fd < 0)
        return errno == ENOENT ? Outcome::Missing : Outcome::Refused;
    struct stat opened;
    if (::fstat(file.fd, &opened) != 0)
        return Outcome::Refused;
    if (status)
        *status = opened;
    return readUpTo(file.fd, limit, data, opened.st_size) ? Outcome::Read : Outcome::Refused;
}

QByteArray bytes(const QString &hostPath, qint64 limit)
{
    QByteArray data;
    read(hostPath, &data, limit);
    return data;
}

QByteArray start(const QString &hostPath, qint64 length)
{
    const Descriptor file(open(hostPath, std::numeric_limits<qint64>::max()));
    if (file.fd < 0)
        return QByteArray();
    QByteArray data(length, Qt::Uninitialized);
    ssize_t n;
    do
        n = ::read(file.fd, data.data(), size_t(length));
    while (n < 0 && errno == EINTR);
    data.truncate(n < 0 ? 0 : qsizetype(n));
    return data;
}

} // namespace RegularFile
