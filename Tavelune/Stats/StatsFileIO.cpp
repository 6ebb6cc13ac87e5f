#include "Tavelune/Stats/StatsFileIO.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

void syncDirectoryOf(const QString &path)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeFully(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

Error systemError(int error, const QString &path)
{
    return Error::make(error,
        QStringLiteral("%1: %2").arg(
            QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error))));
}

Result<QByteArray> readAll(const QString &path, FileSignature *signature)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(systemError(errno, path));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return std::unexpected(systemError(error ? error : EINVAL, path));
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return std::unexpected(systemError(error, path));
        }
        if (n == 0)
            break;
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
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return {};
    const int error = errno ? errno : EACCES;
    return std::unexpected(systemError(error, path));
}

Result<void> writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(Error::make(file.error(), file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString message = file.errorString();
        file.cancelWriting();
        return std::unexpected(Error::make(file.error(), message));
    }
    if (!file.commit())
        return std::unexpected(Error::make(file.error(), file.errorString()));
    syncDirectoryOf(path);
    return {};
}

Result<void> writeWithoutOverwriting(const QString &path, const QByteArray &bytes)
{
    if (exists(path))
        return std::unexpected(systemError(EEXIST, path));
    const QString dir = QFileInfo(path).absolutePath();
    QByteArray tmpl = QFile::encodeName(dir + QStringLiteral("/.incoming-XXXXXX"));
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(systemError(errno, path));
    const bool written = writeFully(fd, bytes) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    ::close(fd);
    // link() refuses an existing target, so the file appears whole or not at all.
    if (written && ::link(tmpl.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    ::unlink(tmpl.constData());
    if (error != 0)
        return std::unexpected(systemError(error, path));
    syncDirectoryOf(path);
    return {};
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
