#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QFile;

namespace Vodoziriru {

// The older line reader and text writer over a file handle. The reader splits
// the file at line feeds, reading it in chunks; the writer writes texts as
// they are. Kept for callers of the older interface; new code uses File and
// FileStream.
class FileOld
{
public:
    // A writer on a new, empty file at the path (an old item there is removed).
    static std::shared_ptr<FileOld> makeWriter(const QString &w);
    // A reader on the file; without a handle when it cannot be opened.
    static std::shared_ptr<FileOld> makeReader(const QUrl &r);
    virtual ~FileOld();
    FileOld(const FileOld &) = delete;
    FileOld &operator=(const FileOld &) = delete;

    bool inited() const { return m_file != nullptr; }
    bool notInited() const { return !inited(); }

    // Writes the text's bytes; gives their count, also without a handle.
    virtual qint64 write(const QString &text);
    // The next line without its delimiter; nothing at the end, and nothing
    // for a line that is not valid text (the next call goes on after it).
    virtual std::optional<QString> readln();
    // Writes the file through to the storage device.
    virtual void flush();
    virtual qint64 size() const;
    // How far the reader got, from 0 to 1.
    virtual float progress() const;

private:
    FileOld();
    std::optional<QString> decode(const QByteArray &bytes) const;

    std::unique_ptr<QFile> m_file;
    uint m_encoding = 4; // UTF-8
    QString m_delimiter = QStringLiteral("\n");
    QByteArray m_delimiterData;
    qint64 m_chunkSize = 4096;
    QByteArray m_buffer;
    bool m_atEof = false;
    quint64 m_bytes = 0;
};

} // namespace Vodoziriru
