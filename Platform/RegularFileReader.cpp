/*
 * Checks type and size on the open descriptor, so that what was checked is the same file that is
 * read, and then reads to the end under a byte limit. One errno value carries a failure past the
 * later steps, so every path after a successful open reaches the single close.
 */
#include "Platform/RegularFileReader.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

std::expected<QByteArray, int> readRegularFile(const QString &path, qint64 maxBytes, struct stat *info)
{
    // O_NONBLOCK keeps a FIFO from blocking the open; the type is checked
    // before the first byte.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(errno);
    struct stat st;
    int error = ::fstat(fd, &st) != 0 ? errno : 0;
    if (!error && !S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (!error && st.st_size > maxBytes)
        error = EFBIG;
    QByteArray bytes;
    if (!error)
        bytes.reserve(qsizetype(st.st_size));
    char chunk[65536];
    while (!error) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // The limit is checked again here because the file may grow after fstat(): with maxBytes
        // 10 and 8 bytes held, a read of 3 more ends in EFBIG.
        if (n < 0)
            error = errno;
        else if (n == 0)
            break;
        else if (bytes.size() + n > maxBytes)
            error = EFBIG;
        else
            bytes.append(chunk, n);
    }
    ::close(fd);
    if (error)
        return std::unexpected(error);
    if (info)
        *info = st;
    return bytes;
}

bool isOddEntryError(int error)
{
    return error == ELOOP || error == EISDIR || error == EINVAL || error == ENXIO || error == EFBIG;
}

} // namespace Platform
