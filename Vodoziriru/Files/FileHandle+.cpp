/*
 * Turns the outcome of QFile calls into Results, so that steps such as seeking, writing and
 * closing can be chained and stop at the first error. The caller keeps ownership of the handle,
 * which must not be null.
 */
#include "Vodoziriru/Files/FileHandle+.h"

#include "Vodoziriru/Extensions/String+Conversions.h"
#include "Vodoziriru/Files/FileOps.h"

#include <QFile>

namespace Vodoziriru {

Result<QFile *> close_r(QFile *handle)
{
    handle->close();
    if (handle->error() != QFileDevice::NoError)
        return std::unexpected(FileOps::fileDeviceError(*handle));
    return handle;
}

Result<QFile *> seekToEnd_r(QFile *handle)
{
    if (!handle->seek(handle->size()))
        return std::unexpected(FileOps::fileDeviceError(*handle));
    return handle;
}

Result<QFile *> write_r(QFile *handle, const QByteArray &data)
{
    // A short write counts as a failure too.
    if (handle->write(data) != data.size())
        return std::unexpected(FileOps::fileDeviceError(*handle));
    return handle;
}

Result<QFile *> write_r(QFile *handle, const QString &string)
{
    // Text that cannot be converted fails before any byte is written.
    const auto bytes = asData(string);
    if (!bytes)
        return std::unexpected(bytes.error());
    return write_r(handle, *bytes);
}

} // namespace Vodoziriru
