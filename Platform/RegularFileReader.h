#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <sys/stat.h>

namespace Platform {

// Reads a regular file whole. It never follows a link at the path and never
// waits on a pipe: a link (ELOOP), folder (EISDIR), pipe or device (EINVAL),
// socket (ENXIO), and a file larger than maxBytes (EFBIG), fail before any
// byte is read. Any other failure gives the errno of the open or the read.
// `info`, when given, receives the status of the file that was read.
std::expected<QByteArray, int> readRegularFile(
    const QString &path, qint64 maxBytes, struct stat *info = nullptr);

// True for the errors above that say what stands at the path is no regular
// file of a sane size, rather than that it could not be read.
bool isOddEntryError(int error);

} // namespace Platform
