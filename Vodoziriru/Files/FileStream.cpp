/*
 * Opens a file and hands out its lines through a single getline buffer: readLn copies the waiting
 * line into a QString, then lets readAhead overwrite the buffer with the next.
 */
#include "Vodoziriru/Files/FileStream.h"

#include "Vodoziriru/Files/URL+.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

namespace Vodoziriru {

std::shared_ptr<FileStream> FileStream::create(const QUrl &url)
{
    // The "e" closes the descriptor on exec, so child processes do not inherit it.
    FILE *stream = std::fopen(QFile::encodeName(urlPath(url)).constData(), "re");
    if (!stream)
        return nullptr;
    return std::shared_ptr<FileStream>(new FileStream(url, stream));
}

FileStream::FileStream(QUrl url, FILE *filePointer)
    : m_url(std::move(url))
    , m_filePointer(filePointer)
{ }

FileStream::~FileStream()
{
    std::fclose(m_filePointer);
    // getline allocates and grows this buffer with malloc, hence free.
    std::free(m_lineByteArrayPointer);
}

void FileStream::readAhead()
{
    m_bytesRead = ::getline(&m_lineByteArrayPointer, &m_lineCap, m_filePointer);
}

std::optional<QString> FileStream::readLn()
{
    if (m_bytesRead == -2)
        readAhead();
    if (m_bytesRead < 1)
        return std::nullopt;
    // Text after a zero byte in the line is dropped.
    const QString line = QString::fromUtf8(
        m_lineByteArrayPointer, qsizetype(::strnlen(m_lineByteArrayPointer, size_t(m_bytesRead))));
    readAhead();
    return line;
}

} // namespace Vodoziriru
