/*
 * Does the basic file work on paths with POSIX calls: creating folders, removing, copying, moving,
 * reading and writing, with errors that carry the errno value and the path. placeItem() ties most
 * of it together: it tries a rename, and otherwise copies to a temporary name beside the
 * destination and renames that into place, so a half-made copy is not seen under the final name.
 * Removal works through folder descriptors, copying through paths, and both stop at the first
 * failure. Helpers read errno directly after the failing call, so no other call may come between.
 */
#include "Vodoziriru/Files/FileOps.h"

#include "Platform/AtomicFile.h"

#include <QFile>
#include <QFileDevice>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vodoziriru::FileOps {

namespace {

// Closes a descriptor when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    { }
    // A copy would close the same descriptor twice, perhaps after its number was given to another
    // file.
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Hands the descriptor over; the destructor then has nothing left to close.
    int release() { return std::exchange(m_fd, -1); }
    // close() reports write-back failures on some file systems.
    int close() { return m_fd < 0 ? 0 : ::close(release()); }

private:
    int m_fd;
};

// The returned bytes live until the end of the full expression, so constData() may be used
// directly inside a system call but not kept beyond it.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Reads errno, so it must be called before anything else can change it.
Result<void> fail(const QString &path)
{
    return std::unexpected(posixError(errno, path));
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/", "a" gives ".", and "/a/b/" gives
// "/a/b".
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A name beside the destination that no one else picks: same folder, so the
// final rename stays on one file system.
QString temporaryBeside(const QString &destination)
{
    // The random value is padded to 16 hexadecimal digits: 255 for "/d/a.txt" gives
    // "/d/.a.txt.00000000000000ff.tmp".
    return joined(parentOf(destination),
        QStringLiteral(".%1.%2.tmp")
            .arg(nameOf(destination))
            .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
}

Result<void> writeFully(int fd, const char *data, qsizetype size, const QString &path)
{
    // write() may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
    // remaining 6. An interrupted call is simply repeated.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(path);
        }
        data += n;
        size -= n;
    }
    return {};
}

// Declared ahead because the two removal functions call each other, once per folder level.
Result<void> removeEntriesAt(int dirFd, const QString &path);

// Removes one entry of an open folder, descending into sub-folders through
// descriptors so that a link swapped in meanwhile is never followed.
Result<void> removeAt(int dirFd, const QByteArray &name, const QString &path)
{
    // Files and links go at once, and a link's target is untouched. An entry that is already gone
    // counts as removed.
    if (::unlinkat(dirFd, name.constData(), 0) == 0 || errno == ENOENT)
        return {};
    const int unlinkError = errno;
    // Linux answers EISDIR for a folder, while POSIX allows EPERM. EPERM can also mean a refused
    // file, so the attempt to open it as a folder decides.
    if (unlinkError != EISDIR && unlinkError != EPERM)
        return fail(path);
    Fd sub(::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (sub.get() < 0) {
        if (errno == ENOENT)
            return {};
        // Not a folder after all: the unlink failure is the one to report.
        return std::unexpected(posixError(errno == ENOTDIR || errno == ELOOP ? unlinkError : errno, path));
    }
    // release() passes ownership on, since removeEntriesAt() closes the descriptor whether it
    // succeeds or fails.
    if (auto emptied = removeEntriesAt(sub.release(), path); !emptied)
        return emptied;
    // The folder itself can go only now that it is empty.
    if (::unlinkat(dirFd, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return fail(path);
    return {};
}

// Takes ownership of dirFd.
Result<void> removeEntriesAt(int dirFd, const QString &path)
{
    // On success the stream owns the descriptor and closedir() closes it; on failure it is closed
    // by hand, with errno saved first because close() may change it.
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        const int err = errno;
        ::close(dirFd);
        return std::unexpected(posixError(err, path));
    }
    Result<void> outcome;
    while (dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const QByteArray name(entry->d_name);
        // The descriptor and the name identify the entry; the joined path serves only for error
        // messages.
        outcome = removeAt(::dirfd(dir), name, joined(path, QFile::decodeName(name)));
        if (!outcome)
            break;
    }
    ::closedir(dir);
    return outcome;
}

Result<void> copyFile(const QString &source, const QString &destination, const struct stat &st)
{
    Fd in(::open(native(source).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0)
        return fail(source);
    // O_EXCL refuses an existing destination, and mode 0600 keeps other users out until the
    // content is complete and the source's mode is set.
    Fd out(
        ::open(native(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return fail(destination);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(source);
        }
        if (n == 0)
            break;
        if (auto written = writeFully(out.get(), buffer, n, destination); !written)
            return written;
    }
    // Times are set after the last write, because writing would renew the modification time.
    const struct timespec times[2] = { st.st_atim, st.st_mtim };
    if (::fchmod(out.get(), st.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0)
        return fail(destination);
    // Closed explicitly, since the destructor would drop a late write error.
    if (out.close() != 0)
        return fail(destination);
    return {};
}

Result<void> copyTree(const QString &source, const QString &destination)
{
    struct stat st;
    // lstat() makes links come out as links instead of copies of their targets.
    if (::lstat(native(source).constData(), &st) != 0)
        return fail(source);
    if (S_ISREG(st.st_mode))
        return copyFile(source, destination, st);
    if (S_ISLNK(st.st_mode)) {
        // Some file systems report size 0 for a link, in which case 4096 bytes are offered.
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(native(source).constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return fail(source);
        // readlink() adds no terminator; truncating to n gives the array the closing zero that
        // symlink() needs.
        target.truncate(n);
        if (::symlink(target.constData(), native(destination).constData()) != 0)
            return fail(destination);
        return {};
    }
    // Pipes, sockets and devices are refused, and one of them inside a folder ends the whole copy.
    if (!S_ISDIR(st.st_mode))
        return std::unexpected(posixError(ENOTSUP, source));
    // Mode 0700 lets the folder be filled even when the source is read-only; the real mode follows
    // at the end.
    if (::mkdir(native(destination).constData(), 0700) != 0)
        return fail(destination);
    DIR *dir = ::opendir(native(source).constData());
    if (!dir)
        return fail(source);
    Result<void> outcome;
    while (dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        outcome = copyTree(joined(source, name), joined(destination, name));
        // What was copied so far stays behind; placeItem() removes it, while callers of copyItem()
        // get it as it is.
        if (!outcome)
            break;
    }
    ::closedir(dir);
    if (!outcome)
        return outcome;
    // Adding entries changes a folder's modification time, so mode and times come after the
    // children.
    const struct timespec times[2] = { st.st_atim, st.st_mtim };
    if (::chmod(native(destination).constData(), st.st_mode & 07777) != 0
        || ::utimensat(AT_FDCWD, native(destination).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(destination);
    return {};
}

Result<void> renameNoReplace(const QString &from, const QString &to)
{
    // The kernel checks and renames in one step, so an item that appears at the last moment is not
    // overwritten.
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE)
        == 0)
        return {};
    if (errno != EINVAL)
        return fail(errno == EEXIST ? to : from);
    // The file system cannot rename without replacing: check, then rename.
    struct stat st;
    if (::lstat(native(to).constData(), &st) == 0)
        return std::unexpected(posixError(EEXIST, to));
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return fail(from);
    return {};
}

// Puts the staged item at the destination in one step where the kernel can,
// otherwise by moving the old item aside and back on failure. On success the
// staged name no longer exists.
Result<void> replaceWith(const QString &staged, const QString &destination)
{
    struct stat oldSt, newSt;
    if (::lstat(native(destination).constData(), &oldSt) != 0) {
        // Nothing to replace: the rename that refuses an existing target is used, in case an item
        // has appeared since the check.
        if (errno != ENOENT)
            return fail(destination);
        return renameNoReplace(staged, destination);
    }
    if (::lstat(native(staged).constData(), &newSt) != 0)
        return fail(staged);
    // rename() replaces one non-folder with another in a single step. It cannot put a file over a
    // folder or replace a filled folder, so those cases go on to the exchange.
    if (!S_ISDIR(oldSt.st_mode) && !S_ISDIR(newSt.st_mode)) {
        if (::rename(native(staged).constData(), native(destination).constData()) != 0)
            return fail(destination);
        return {};
    }
    if (::renameat2(
            AT_FDCWD, native(staged).constData(), AT_FDCWD, native(destination).constData(), RENAME_EXCHANGE)
        == 0) {
        // The staged name now holds the old item; the new one is in place either way.
        (void)removeItem(staged);
        return {};
    }
    // Only EINVAL, meaning that the exchange is not supported, leads to the two-step way; other
    // errors are final.
    if (errno != EINVAL)
        return fail(destination);
    // The old item waits under a name in the same folder, so it can be renamed back if the second
    // rename fails.
    const QString aside = temporaryBeside(destination);
    if (::rename(native(destination).constData(), native(aside).constData()) != 0)
        return fail(destination);
    if (::rename(native(staged).constData(), native(destination).constData()) != 0) {
        // Saved because the rename that restores the old item may overwrite errno.
        const int err = errno;
        ::rename(native(aside).constData(), native(destination).constData());
        return std::unexpected(posixError(err, destination));
    }
    (void)removeItem(aside);
    return {};
}

} // namespace

Error posixError(int errorNumber, const QString &path)
{
    return Error(QString::fromLatin1(posixDomain), errorNumber,
        { { QString::fromLatin1(NSLocalizedDescriptionKey),
              QString::fromLocal8Bit(std::strerror(errorNumber)) },
            { QString::fromLatin1(filePathKey), path } });
}

Error fileDeviceError(const QFileDevice &device)
{
    QVariantMap info { { QString::fromLatin1(NSLocalizedDescriptionKey), device.errorString() } };
    if (!device.fileName().isEmpty())
        info.insert(QString::fromLatin1(filePathKey), device.fileName());
    return Error(QString::fromLatin1(fileDeviceDomain), device.error(), info);
}

// The domain is compared as well, because the same number means something else in another domain.
bool isPosixError(const Error &error, int errorNumber)
{
    return error.domain() == QLatin1String(posixDomain) && error.code() == errorNumber;
}

// Tries the folder itself first and climbs only when a parent is missing. For "/a/b/c" with only
// "/a" present, mkdir() fails with ENOENT, the recursive call makes "/a/b", and the second mkdir()
// makes "c". An existing folder counts as success.
Result<void> makePath(const QString &path)
{
    const QByteArray p = native(path);
    if (::mkdir(p.constData(), 0777) == 0)
        return {};
    const int err = errno;
    struct stat st;
    if (err == EEXIST) {
        // stat() follows links, so a link to a folder is accepted, while a file of that name is an
        // error.
        if (::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return {};
        return std::unexpected(posixError(EEXIST, path));
    }
    if (err != ENOENT)
        return std::unexpected(posixError(err, path));
    const QString parent = parentOf(path);
    // A path that is its own parent, such as "/" or ".", would recurse forever.
    if (parent == path || parent.isEmpty())
        return std::unexpected(posixError(err, path));
    if (auto made = makePath(parent); !made)
        return made;
    if (::mkdir(p.constData(), 0777) == 0)
        return {};
    // Another process may have made the folder meanwhile, or the path ended in a slash and the
    // recursive call already made it.
    if (errno == EEXIST && ::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return {};
    return fail(path);
}

// Makes one level only and, unlike makePath(), fails when the name exists, so success means the
// folder is new.
Result<void> makePrivateDir(const QString &path)
{
    if (::mkdir(native(path).constData(), 0700) != 0)
        return fail(path);
    return {};
}

Result<void> removeItem(const QString &path)
{
    const QByteArray p = native(path);
    if (::unlink(p.constData()) == 0)
        return {};
    // A missing item is reported here, although removeAt() treats one as done; only a possible
    // folder goes on to it.
    if (errno != EISDIR && errno != EPERM)
        return fail(path);
    return removeAt(AT_FDCWD, p, path);
}

Result<void> copyItem(const QString &source, const QString &destination)
{
    return copyTree(source, destination);
}

// Without replace, an existing destination is an error. With move, the source is removed last,
// after the new item is in place, so a failed copy leaves it whole.
Result<void> placeItem(const QString &source, const QString &destination, bool replace, bool move)
{
    struct stat st;
    if (::lstat(native(source).constData(), &st) != 0)
        return fail(source);
    // Checked early to spare a useless copy; renameNoReplace() checks again at the moment of
    // placing.
    if (!replace && ::lstat(native(destination).constData(), &st) == 0)
        return std::unexpected(posixError(EEXIST, destination));
    if (move) {
        auto moved = replace ? replaceWith(source, destination) : renameNoReplace(source, destination);
        // EXDEV means that source and destination are on different file systems, where only
        // copying works; any other outcome is final.
        if (moved || !isPosixError(moved.error(), EXDEV))
            return moved;
    }
    // The copy is made on the destination's file system, so the final step can be a rename.
    const QString staged = temporaryBeside(destination);
    if (auto copied = copyTree(source, staged); !copied) {
        (void)removeItem(staged);
        return copied;
    }
    auto placed = replace ? replaceWith(staged, destination) : renameNoReplace(staged, destination);
    if (!placed) {
        (void)removeItem(staged);
        return placed;
    }
    // An error from this removal leaves the finished item at the destination.
    if (move)
        return removeItem(source);
    return {};
}

Result<QByteArray> readAll(const QString &path)
{
    Fd fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::unexpected(posixError(errno, path));
    struct stat st;
    QByteArray data;
    // open() accepts a folder for reading, so it is turned away here with a clear error.
    if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode))
        return std::unexpected(posixError(EISDIR, path));
    if (st.st_size > 0)
        data.reserve(st.st_size);
    char buffer[64 * 1024];
    // Reading goes on until read() gives 0, so a file that grows or reports size 0 is still read
    // to its end.
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(posixError(errno, path));
        }
        if (n == 0)
            return data;
        data.append(buffer, n);
    }
}

// Empties an existing file and writes into it in place, so a failure halfway leaves partial
// content; writeAtomically() is the choice where the old content must survive.
Result<void> writeAll(const QString &path, const QByteArray &data)
{
    Fd fd(::open(native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return fail(path);
    if (auto written = writeFully(fd.get(), data.constData(), data.size(), path); !written)
        return written;
    // Closing may bring up a write error that the earlier calls did not show.
    if (fd.close() != 0)
        return fail(path);
    return {};
}

Result<void> writeAtomically(const QString &path, const QByteArray &data)
{
    // The platform error's code is carried over as an errno value, so isPosixError() works on it.
    if (auto written = Platform::AtomicFile::write(path, data); !written)
        return std::unexpected(posixError(written.error().code, path));
    return {};
}

} // namespace Vodoziriru::FileOps
