#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace Tavelune {

// File operations of the statistics store. Files are opened without following
// symbolic links; replacements are atomic (a complete new file, flushed to disk,
// renamed over the old one) so a reader never sees a partial file.
namespace StatsFileIO {

// Identity of one version of a file: a replacement always makes a new inode.
struct FileSignature
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;

    bool isValid() const { return size >= 0; }
    friend bool operator==(const FileSignature &, const FileSignature &) = default;
};

// Reads a regular file whole. A link, folder, pipe or device, and a file larger
// than maxBytes, fail before any byte is read.
Vodoziriru::Result<QByteArray> readAll(
    const QString &path, qint64 maxBytes, FileSignature *signature = nullptr);
FileSignature signatureOf(const QString &path);

// Creates the directory, closed to other users, and any missing parents.
Vodoziriru::Result<void> createDirectory(const QString &path);

// Replaces the file atomically, synced to disk with its directory entry.
Vodoziriru::Result<void> writeAtomically(const QString &path, const QByteArray &bytes);

// Writes a new file; fails when one exists at the path. The file appears whole
// or not at all.
Vodoziriru::Result<void> writeWithoutOverwriting(const QString &path, const QByteArray &bytes);

// True for the error of a read whose file does not exist.
bool isMissing(const Vodoziriru::Error &error);
// True for the error of a read that found a link, folder, pipe, device or socket.
bool isNotARegularFile(const Vodoziriru::Error &error);

bool exists(const QString &path);
bool isRegularFile(const QString &path);

// An error whose description is the system's text for errno.
Vodoziriru::Error systemError(int error, const QString &path);

} // namespace StatsFileIO
} // namespace Tavelune
