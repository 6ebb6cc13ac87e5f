#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace Vodoziriru {

// The POSIX file-system calls under the framework's file utilities, with every
// failure turned into an Error. Errors from a system call have the domain
// "POSIX", errno as code, strerror's text as description and the path under
// "NSFilePath"; errors from a Qt file device have the domain "QFileDevice".
// Nothing here follows a symbolic link it did not get as the whole argument:
// listings, removals and copies treat links as links.
namespace FileOps {

inline constexpr auto posixDomain = "POSIX";
inline constexpr auto fileDeviceDomain = "QFileDevice";
inline constexpr auto filePathKey = "NSFilePath";

Error posixError(int errorNumber, const QString &path);
Error fileDeviceError(const QFileDevice &device);
bool isPosixError(const Error &error, int errorNumber);

// Creates the folder and its missing parents; an existing folder is accepted.
Result<void> makePath(const QString &path);
// Creates one new folder readable only by its owner; fails on anything
// already there, a link included.
Result<void> makePrivateDir(const QString &path);

// Removes the item, a folder with everything in it; a link is removed, never
// what it points at. A missing item is the error ENOENT.
Result<void> removeItem(const QString &path);

// Copies the item (a folder with its content) to a destination that must not
// exist yet, keeping modes and modification times.
Result<void> copyItem(const QString &source, const QString &destination);

// Puts a copy of the source (or the source itself when moving) at the
// destination. The new item is made under a temporary name beside the
// destination and renamed into place, so a failure leaves the destination as
// it was. Without replace an existing destination is the error EEXIST.
Result<void> placeItem(const QString &source, const QString &destination, bool replace, bool move);

Result<QByteArray> readAll(const QString &path);
// Writes in place, creating or truncating the file.
Result<void> writeAll(const QString &path, const QByteArray &data);
// Replaces the file atomically; see Platform::AtomicFile.
Result<void> writeAtomically(const QString &path, const QByteArray &data);

} // namespace FileOps
} // namespace Vodoziriru
