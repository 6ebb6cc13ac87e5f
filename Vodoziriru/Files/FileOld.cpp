/*
 * Reads lines from a file or writes text to it, depending on which factory made the object. Both
 * factories return an object even when opening fails; it then has no m_file, which inited() tells.
 * The reader collects chunks in m_buffer, cuts lines from its front and sets m_atEof once the file
 * gives no more bytes.
 */
#include "Vodoziriru/Files/FileOld.h"

#include "Vodoziriru/Files/FileOps.h"
#include "Vodoziriru/Files/URL+.h"

#include <QFile>
#include <QStringDecoder>

#include <unistd.h>

namespace Vodoziriru {

FileOld::FileOld()
    : m_delimiterData(m_delimiter.toUtf8())
{
    m_buffer.reserve(4096);
}

FileOld::~FileOld() = default;

std::shared_ptr<FileOld> FileOld::makeWriter(const QString &w)
{
    // The constructor is private, so std::make_shared cannot be used.
    std::shared_ptr<FileOld> writer(new FileOld);
    (void)FileOps::removeItem(w);
    (void)FileOps::writeAll(w, QByteArray());
    // ExistingOnly relies on the empty file created just before; if that step failed, the writer
    // stays without a handle.
    auto file = std::make_unique<QFile>(w);
    if (file->open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
        writer->m_file = std::move(file);
    return writer;
}

std::shared_ptr<FileOld> FileOld::makeReader(const QUrl &r)
{
    std::shared_ptr<FileOld> reader(new FileOld);
    auto file = std::make_unique<QFile>(urlPath(r));
    if (file->open(QIODevice::ReadOnly)) {
        // Seeking to the end measures the file, and going back to 0 lets reading start at the
        // first line. The size is taken once and does not follow later growth.
        file->seek(file->size());
        reader->m_bytes = quint64(file->pos());
        file->seek(0);
        reader->m_file = std::move(file);
    }
    return reader;
}

qint64 FileOld::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (m_file)
        m_file->write(bytes);
    return bytes.size();
}

std::optional<QString> FileOld::decode(const QByteArray &bytes) const
{
    // Stateless makes a character cut off at the end of the bytes an error instead of keeping it
    // for a next call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> FileOld::readln()
{
    if (m_atEof)
        return std::nullopt;
    // An earlier chunk may already hold further complete lines, so the buffer is searched before
    // the file is read.
    qsizetype found = m_buffer.indexOf(m_delimiterData);
    while (found < 0) {
        const QByteArray chunk = m_file ? m_file->read(m_chunkSize) : QByteArray();
        if (chunk.isEmpty())
            break;
        // Only the new bytes, and a delimiter split across the chunk edge, are searched again.
        const qsizetype from = std::max<qsizetype>(0, m_buffer.size() - m_delimiterData.size() + 1);
        // With the one-byte delimiter and 10 bytes buffered, from is 10 - 1 + 1 = 10, the first
        // new byte.
        m_buffer.append(chunk);
        found = m_buffer.indexOf(m_delimiterData, from);
    }
    if (found >= 0) {
        const QByteArray line = m_buffer.left(found);
        // The line leaves the buffer before decoding, so bytes that cannot be decoded are not met
        // again.
        m_buffer.remove(0, found + m_delimiterData.size());
        return decode(line);
    }
    // What remains is a last line without a delimiter. "a\nb" gives "a" and "b"; "a\nb\n" gives
    // the same two, with no empty line after them.
    m_atEof = true;
    if (m_buffer.isEmpty())
        return std::nullopt;
    const QByteArray rest = std::exchange(m_buffer, QByteArray());
    return decode(rest);
}

void FileOld::flush()
{
    if (!m_file)
        return;
    // Qt's own buffer must reach the kernel first, because fsync() covers only what the kernel
    // already has.
    m_file->flush();
    ::fsync(m_file->handle());
}

qint64 FileOld::size() const
{
    return qint64(m_bytes);
}

float FileOld::progress() const
{
    if (!m_file)
        return 0;
    return float(m_file->pos()) / float(m_bytes);
}

} // namespace Vodoziriru
