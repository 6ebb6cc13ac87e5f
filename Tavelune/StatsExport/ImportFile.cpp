/*
 * Opens an import file for reading and owns its descriptor: a move leaves -1 behind, so one object
 * closes it.
 */
#include "Tavelune/StatsExport/ImportFile.h"

#include "Tavelune/Stats/StatsFileIO.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace Tavelune::StatsExport {

ImportFile::ImportFile(int fd, QString path)
    : m_fd(fd)
    , m_path(std::move(path))
{ }

std::expected<ImportFile, ImportFailure> ImportFile::open(const QString &path)
{
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
    // The check refuses anything but a regular file, which ignores the flag.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // With these four the path leads to no file: a missing name, a non-directory on the way, a
        // loop of links, a name too long. Other failures, such as EACCES, keep the system's error.
        if (error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG)
            return std::unexpected(ImportFailure { ImportError::notAFile() });
        return std::unexpected(ImportFailure { StatsFileIO::systemError(error, path) });
    }
    return ImportFile(fd, path);
}

ImportFile::ImportFile(ImportFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_path(std::move(other.m_path))
{ }

ImportFile &ImportFile::operator=(ImportFile &&other) noexcept
{
    if (this != &other) {
        // The descriptor held so far is closed first, or it would leak; the test above keeps a
        // self-assignment from closing its own.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

ImportFile::~ImportFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace Tavelune::StatsExport
