#pragma once

#include <QUrl>

#include <cstdio>
#include <memory>
#include <optional>

namespace Vodoziriru {

// A forward line reader over a standard I/O stream: one line per call, its
// line feed included, read one line ahead of the caller.
class FileStream
{
public:
    // Nothing when the file cannot be opened for reading.
    static std::shared_ptr<FileStream> create(const QUrl &url);
    virtual ~FileStream();
    FileStream(const FileStream &) = delete;
    FileStream &operator=(const FileStream &) = delete;

    const QUrl &url() const { return m_url; }

    // The next line, or nothing at the end of the file or after a read error.
    virtual std::optional<QString> readLn();

private:
    FileStream(QUrl url, FILE *filePointer);
    void readAhead();

    QUrl m_url;
    FILE *m_filePointer;
    char *m_lineByteArrayPointer = nullptr;
    size_t m_lineCap = 0;
    ssize_t m_bytesRead = -2; // -2: nothing read yet; -1: end of file or error
};

} // namespace Vodoziriru
