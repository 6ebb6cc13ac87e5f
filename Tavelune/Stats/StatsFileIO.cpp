#include "Tavelune/Stats/StatsFileIO.h"

#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavelune::StatsFileIO {

using Vodoziriru::Error;
using Vodoziriru::Result;

namespace {

FileSignature signatureFromStat(const struct stat &st)
{
    return { st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
        qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec };
}

} // namespace

Error systemError(int error, const QString &path)
{
    return Error::make(error,
        QStringLiteral("%1: %2").arg(
            QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error))));
}

Result<QByteArray> readAll(const QString &path, qint64 maxBytes, FileSignature *signature)
{
    // Neither a link nor a pipe or device is read: O_NONBLOCK keeps a FIFO
    // from blocking the open, and the type is checked before the first byte.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(systemError(errno, path));
    struct stat st;
    int error = ::fstat(fd, &st) != 0 ? errno : 0;
    if (!error && !S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (!error && st.st_size > maxBytes)
        error = EFBIG;
    if (error) {
        ::close(fd);
        return std::unexpected(systemError(error, path));
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int readError = errno;
            ::close(fd);
            return std::unexpected(systemError(readError, path));
        }
        if (n == 0)
            break;
        if (bytes.size() + n > maxBytes) {
            ::close(fd);
            return std::unexpected(systemError(EFBIG, path));
        }
        bytes.append(chunk, n);
    }
    if (signature)
        *signature = signatureFromStat(st);
    ::close(fd);
    return bytes;
}

FileSignature signatureOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return signatureFromStat(st);
}

Result<void> createDirectory(const QString &path)
{
    if (QFileInfo(path).isDir())
        return {};
    // Only this user may write the store's folders.
    if (QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), 0700) == 0)
        return {};
    const int error = errno ? errno : EACCES;
    return std::unexpected(systemError(error, path));
}

Result<void> writeAtomically(const QString &path, const QByteArray &bytes)
{
    if (auto written = Platform::AtomicFile::write(path, bytes); !written)
        return std::unexpected(systemError(written.error().code, path));
    return {};
}

Result<void> writeWithoutOverwriting(const QString &path, const QByteArray &bytes)
{
    if (auto written = Platform::AtomicFile::write(path, bytes, { .withoutOverwriting = true }); !written)
        return std::unexpected(systemError(written.error().code, path));
    return {};
}

bool isMissing(const Vodoziriru::Error &error)
{
    return error.code() == ENOENT;
}

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isRegularFile(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace Tavelune::StatsFileIO
