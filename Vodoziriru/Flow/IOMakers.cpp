/*
 * Reads and writes whole files as UTF-8 text and prints lines to stdout. plainText() wraps the
 * pair in an IO whose closures copy the URL, so each call opens the file afresh. A failed read
 * returns the file's own error.
 */
#include "Vodoziriru/Flow/IOMakers.h"

#include "Vodoziriru/Files/FileOps.h"

#include <QFile>

namespace Vodoziriru::Flow {

namespace IODetail {

static Error fileError(const QFileDevice &file)
{
    return Error(QStringLiteral("QFileDevice"), qint64(file.error()),
        { { QString::fromLatin1(NSLocalizedDescriptionKey),
            QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()) } });
}

Result<QString> readText(const QUrl &url)
{
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(fileError(file));
    const QByteArray bytes = file.readAll();
    // readAll() has no way to report a failure and returns whatever it got, so only the error
    // state tells a partial read from a complete one.
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(fileError(file));
    return QString::fromUtf8(bytes);
}

Result<void> writeText(const QUrl &url, const QString &text)
{
    return FileOps::writeAtomically(url.toLocalFile(), text.toUtf8());
}

void printLine(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace IODetail

IO<QString> plainText(const QUrl &url)
{
    return IO<QString> {
        [url] { return IODetail::readText(url); },
        [url](const QString &text) { return IODetail::writeText(url, text); },
    };
}

} // namespace Vodoziriru::Flow
