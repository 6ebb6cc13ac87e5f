#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>
#include <sys/types.h>

namespace Platform {

// The one way this program replaces a file: a complete new file beside the
// target, every write, the data sync and the close checked, renamed over the
// target, and the folder synced. A failure at any step leaves the old file as
// it was and is reported; a failure of the folder sync is reported too, though
// the new content is then already in place.
//
// A link at the target is replaced itself, never written through. While a new
// file is written its descriptor holds an exclusive flock, so leftovers of an
// interrupted write can be told from a write in progress.
namespace AtomicFile {

struct Error
{
    int code = 0; // errno
    QString path;

    QString description() const; // "<file name>: <system text>"
};

using Result = std::expected<void, Error>;

struct Options
{
    // The new file's permission bits; when unset, a replaced regular file keeps
    // its own and a new one gets 0666 less the umask.
    std::optional<mode_t> permissions;
    // Creates the file only when nothing stands at the path; it appears whole or not at all.
    bool withoutOverwriting = false;
};

Result write(const QString &path, const QByteArray &bytes, Options options = {});

// Gives the entry at `path` (whatever it is: a file, a link, a pipe, a folder)
// the second name `keptPath` without touching what it points to: a hard link
// where one can be made, so the entry stays at its path too, else, when
// `mayMove`, a rename. Fails with EEXIST when something stands at keptPath.
// On success, tells whether the entry is still at `path`.
std::expected<bool, Error> keepUnderSecondName(const QString &path, const QString &keptPath, bool mayMove);

// True for the temporary names write() uses beside a target.
bool isTemporaryName(const QString &fileName);

// Removes, in the folder, temporary files of writes that no longer run.
// Returns how many were removed.
int removeLeftovers(const QString &folder);

// The system calls write() makes, replaceable so tests can fail each one in turn.
struct SystemCalls
{
    int (*open)(const char *path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void *bytes, size_t count);
    int (*fdatasync)(int fd);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char *from, const char *to);
    int (*link)(const char *from, const char *to);
    int (*renameNoReplace)(const char *from, const char *to);

    static const SystemCalls &real();
};

// Installs the calls write() uses from now on, process-wide; nullptr restores the real ones.
void setSystemCalls(const SystemCalls *calls);

} // namespace AtomicFile
} // namespace Platform
