/*
 * Reads, writes and examines files by path, and turns a failed operation into an Error that
 * carries the errno value as its code. Contents go through Platform::readRegularFile and
 * Platform::AtomicFile, while the checks call lstat, so they judge a link itself and not its
 * target. isMissing() and isNotARegularFile() read the code back, so systemError() must pass it on
 * unchanged.
 */
#include "Tavelune/Stats/StatsFileIO.h"

#include "Platform/AtomicFile.h"
#include "Platform/RegularFileReader.h"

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
    // Times become one count of nanoseconds: 2 s and 5 ns give 2'000'000'005. The cast comes first
    // so that the product has 64 bits.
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
    struct stat st;
    auto bytes = Platform::readRegularFile(path, maxBytes, &st);
    if (!bytes)
        return std::unexpected(systemError(bytes.error(), path));
    // Filled only after a successful read, from the stat the read itself made, so the path is not
    // looked up again.
    if (signature)
        *signature = signatureFromStat(st);
    return std::move(*bytes);
}

FileSignature signatureOf(const QString &path)
{
    struct stat st;
    // A missing file, a link or a folder gives the default signature, whose size of -1 makes
    // isValid() false.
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
    // mkpath() tells only that it failed, so errno gives the cause; EACCES stands in when errno is
    // 0.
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

bool isNotARegularFile(const Vodoziriru::Error &error)
{
    // A file over the size limit is still a regular file, so EFBIG answers false.
    return Platform::isOddEntryError(int(error.code())) && error.code() != EFBIG;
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
