/*
 * Writes bytes to a local file through POSIX calls, decodes them as strict UTF-8 and serialises
 * variants with QDataStream. Failures come back as error values in the Result.
 */
#include "Vodoziriru/Extensions/Data+.h"

#include <QDataStream>
#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace Vodoziriru {

namespace {

Error writeError(int errorNumber, const QString &path)
{
    return Error::fromErrorCode(
        std::error_code(errorNumber, std::generic_category()), { { QStringLiteral("NSFilePath"), path } });
}

} // namespace

Result<QByteArray> write(const QByteArray &data, const QUrl &url)
{
    if (!url.isLocalFile())
        return wtf(QStringLiteral("can't write data to a URL that is not a file URL: ") + url.toString());
    const QString path = url.toLocalFile();
    const QByteArray nativePath = QFile::encodeName(path);
    // O_TRUNC empties an existing file at once, so a later failure leaves it partly written. The
    // process's umask narrows mode 0666.
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::unexpected(writeError(errno, path));
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // One call may take fewer bytes than asked, so the loop advances by what was written until
        // nothing is left.
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            // An interrupted call wrote nothing, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            // Saved first because close can overwrite errno.
            const int failure = errno;
            ::close(fd);
            return std::unexpected(writeError(failure, path));
        }
        next += written;
        left -= written;
    }
    // Close can report a delayed write error. EINTR counts as success and close is not repeated,
    // since the descriptor may already be released.
    if (::close(fd) != 0 && errno != EINTR)
        return std::unexpected(writeError(errno, path));
    return data;
}

Result<QString> asString(const QByteArray &data)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it for more input;
    // the other flag keeps a leading byte order mark in the text.
    QStringDecoder decoder(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(data);
    // The decoder runs only when its result is turned into a QString, so this check has to follow
    // that line.
    if (decoder.hasError())
        return wtf(QStringLiteral("can't convert Data to string"));
    return text;
}

Result<QByteArray> archived(const QVariant &withRootObject, bool requiringSecureCoding)
{
    Q_UNUSED(requiringSecureCoding);
    const QMetaType type = withRootObject.metaType();
    const auto failure = [&type] {
        return wtf(QStringLiteral("can't archive a value of type ") + QString::fromLatin1(type.name()));
    };
    if (type.isValid() && !type.hasRegisteredDataStreamOperators())
        return failure();
    QByteArray archive;
    QDataStream stream(&archive, QIODevice::WriteOnly);
    // A fixed version keeps the archive format the same when the Qt library is upgraded.
    stream.setVersion(QDataStream::Qt_6_4);
    stream << withRootObject;
    if (stream.status() != QDataStream::Ok)
        return failure();
    return archive;
}

} // namespace Vodoziriru
