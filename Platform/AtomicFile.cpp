/*
 * Stages the bytes under a random hidden name in the target's folder, then puts that entry in
 * place with rename(), or with link() when nothing may be overwritten. Failures travel as errno
 * values, read right after the failing call and wrapped by failure(). Calls made through calls()
 * can be swapped for a test's table; lstat, flock, fchmod and unlink go to the system directly.
 * removeLeftovers() depends on two things write() sets up: the name pattern and the lock on the
 * staged file.
 */
#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::AtomicFile {

namespace {

// open() is variadic, so it needs this wrapper to fit the three-argument pointer in the table.
int realOpen(const char *path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

int realRenameNoReplace(const char *from, const char *to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// Holds the caller's pointer, not a copy, so an installed table must live until it is replaced.
std::atomic<const SystemCalls *> installedCalls { nullptr };

const SystemCalls &calls()
{
    const SystemCalls *installed = installedCalls.load();
    return installed ? *installed : SystemCalls::real();
}

std::unexpected<Error> failure(int code, const QString &path)
{
    // A code of 0 would read as no error, so it becomes EIO.
    return std::unexpected(Error { code ? code : EIO, path });
}

// isTemporaryName() must keep matching this form: "notes.txt" gives, for instance,
// ".notes.txt.tmp-aB3dE6gH". sizeof counts the closing zero byte, hence the - 1.
QString temporaryNameFor(const QString &fileName)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 8; ++i)
        suffix += QChar::fromLatin1(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return u'.' + fileName + QStringLiteral(".tmp-") + suffix;
}

bool writeFully(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write() may take fewer bytes than asked: of 10 bytes with 4 taken, p moves on by 4 and 6
        // are left. Empty input makes no call and succeeds.
        const ssize_t n = calls().write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            // A return of 0 sets no errno, and write() reads errno to learn the reason.
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Syncs the folder so that the new directory entry survives a power loss.
int syncFolder(const QByteArray &folder)
{
    const int fd = calls().open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    // The descriptor is closed even when fsync fails, and the fsync error is the one reported.
    const int synced = calls().fsync(fd) == 0 ? 0 : errno;
    const int closed = calls().close(fd) == 0 ? 0 : errno;
    return synced ? synced : closed;
}

} // namespace

QString Error::description() const
{
    return QStringLiteral("%1: %2").arg(
        QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(code)));
}

const SystemCalls &SystemCalls::real()
{
    // Filled by position, so the order must follow the members of SystemCalls.
    static const SystemCalls table { realOpen, ::write, ::fdatasync, ::fsync, ::close, ::rename, ::link,
        realRenameNoReplace };
    return table;
}

void setSystemCalls(const SystemCalls *table)
{
    installedCalls.store(table);
}

Result write(const QString &path, const QByteArray &bytes, Options options)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat existing;
    // lstat() looks at a link itself, so a link at the target counts as existing but not as a
    // regular file, and its mode is not taken over.
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    if (exists && options.withoutOverwriting)
        return failure(EEXIST, path);
    const bool replacingFile = exists && S_ISREG(existing.st_mode);

    QByteArray staged;
    int fd = -1;
    // Only a name that is already taken leads to another try; a different error ends the write at
    // once.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        staged = QFile::encodeName(info.absolutePath() + u'/' + temporaryNameFor(info.fileName()));
        fd = calls().open(staged.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
            options.permissions.value_or(0666));
        if (fd < 0 && errno != EEXIST)
            return failure(errno, path);
    }
    if (fd < 0)
        return failure(EEXIST, path);
    ::flock(fd, LOCK_EX | LOCK_NB);
    // The umask has already cut the mode given to open(), so the old mode is set explicitly: 0664
    // under umask 022 would otherwise end as 0644.
    if (!options.permissions && replacingFile)
        ::fchmod(fd, existing.st_mode & 07777);

    // error keeps the first failure; the file is still closed and removed after it.
    int error = writeFully(fd, bytes) ? 0 : errno;
    if (!error && calls().fdatasync(fd) != 0)
        error = errno;
    // close() reports write-back failures of some file systems.
    if (calls().close(fd) != 0 && !error)
        error = errno;
    if (!error) {
        // link() refuses an existing target; rename() replaces the entry at the
        // path, a link included, without following it.
        const int placed = options.withoutOverwriting
            ? calls().link(staged.constData(), target.constData())
            : calls().rename(staged.constData(), target.constData());
        if (placed != 0)
            error = errno;
    }
    // After link() the file has two names and the staged one must go; after a successful rename()
    // it is already gone.
    if (error || options.withoutOverwriting)
        ::unlink(staged.constData());
    if (error)
        return failure(error, path);
    if (const int synced = syncFolder(folder))
        return failure(synced, path);
    return {};
}

std::expected<bool, Error> keepUnderSecondName(const QString &path, const QString &keptPath, bool mayMove)
{
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(keptPath);
    if (calls().link(from.constData(), to.constData()) == 0) {
        if (const int synced = syncFolder(QFile::encodeName(QFileInfo(keptPath).absolutePath())))
            return failure(synced, keptPath);
        return true;
    }
    // A taken keptPath is final. Other failures, such as a folder that cannot be hard-linked, may
    // still be solved by moving.
    if (errno == EEXIST || !mayMove)
        return failure(errno, keptPath);
    if (calls().renameNoReplace(from.constData(), to.constData()) != 0)
        return failure(errno, errno == EEXIST ? keptPath : path);
    if (const int synced = syncFolder(QFile::encodeName(QFileInfo(keptPath).absolutePath())))
        return failure(synced, keptPath);
    return false;
}

bool isTemporaryName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.tmp-[A-Za-z0-9]{8}$"));
    return pattern.match(fileName).hasMatch();
}

int removeLeftovers(const QString &folder)
{
    // ".incoming-" files are what an earlier no-overwrite writer left behind.
    static const QRegularExpression incoming(QStringLiteral("^\\.incoming-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!isTemporaryName(name) && !incoming.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        // The entry can be anything with a matching name: O_NOFOLLOW refuses a link, and
        // O_NONBLOCK keeps a pipe without a writer from hanging the open.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // A write in progress holds the lock on its file.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

} // namespace Platform::AtomicFile
