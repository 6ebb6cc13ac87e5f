#pragma once

#include "Tavelune/StatsExport/ImportFailure.h"

#include <expected>

namespace Tavelune::StatsExport {

// An import file held open. The checks and the read go through this one
// descriptor, so a file swapped or grown after its check is never the one read.
class ImportFile
{
public:
    // Follows symbolic links. A path that names nothing is notAFile; opening
    // never waits on a pipe or a device.
    static std::expected<ImportFile, ImportFailure> open(const QString &path);

    ImportFile(ImportFile &&other) noexcept;
    ImportFile &operator=(ImportFile &&other) noexcept;
    ImportFile(const ImportFile &) = delete;
    ImportFile &operator=(const ImportFile &) = delete;
    ~ImportFile();

    const QString &path() const { return m_path; }
    int descriptor() const { return m_fd; }

private:
    ImportFile(int fd, QString path);

    int m_fd = -1;
    QString m_path;
};

} // namespace Tavelune::StatsExport
