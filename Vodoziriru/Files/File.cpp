/*
 * Reads and writes a text file as lines, keeping the rule that written text ends in a line feed.
 * Replacing goes through write(), while both append calls share appendToExisting(), which refuses
 * to create a file. Writers first try to create the parent folder and ignore a failure there,
 * leaving the file operation to decide the outcome.
 */
#include "Vodoziriru/Files/File.h"

#include "Vodoziriru/Files/FileOps.h"
#include "Vodoziriru/Files/URL+.h"

#include <QFile>

namespace Vodoziriru {

namespace {

// A carriage return and a line feed together are one character that is not
// a line feed, so "\r\n" does not count as a trailing line feed.
bool endsWithLineFeed(const QString &text)
{
    // The second test is needed because QString compares single code units: "a\n" passes, but
    // "a\r\n" does not and is later written as "a\r\n\n".
    return text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1String("\r\n"));
}

// Empty text becomes a single "\n", which is why a file created by appendR() starts with an empty
// line.
QString withTrailingLineFeed(const QString &text)
{
    return endsWithLineFeed(text) ? text : text + QLatin1Char('\n');
}

} // namespace

File::File(QUrl url)
    : m_url(std::move(url))
{ }

bool File::exists() const
{
    return Vodoziriru::exists(m_url);
}

std::optional<QString> File::getContent() const
{
    auto text = readToString(m_url);
    if (!text)
        return std::nullopt;
    // Only one line feed goes: "a\n\n" comes back as "a\n".
    if (endsWithLineFeed(*text))
        text->chop(1);
    return std::move(*text);
}

Result<void> File::setContent(const QString &text)
{
    return setContentR(text);
}

Result<void> File::setContentR(const QString &text)
{
    (void)makeSureDirExist(deletingLastPathComponent(m_url));
    if (auto written = write(m_url, withTrailingLineFeed(text)); !written)
        return std::unexpected(written.error());
    return {};
}

void File::append(const QString &text)
{
    (void)makeSureDirExist(deletingLastPathComponent(m_url));
    (void)appendToExisting(text);
}

Result<void> File::appendR(const QString &text)
{
    (void)makeSureDirExist(deletingLastPathComponent(m_url));
    if (!exists()) {
        // A plain File does the creating, so a subclass's override of setContentR() is not used
        // here.
        if (auto created = File(m_url).setContentR(QString()); !created)
            return created;
    }
    return appendToExisting(text);
}

void File::delete_()
{
    if (exists())
        (void)FileOps::removeItem(urlPath(m_url));
}

Result<void> File::appendToExisting(const QString &text)
{
    QFile file(urlPath(m_url));
    // ReadWrite keeps the old content, where WriteOnly alone would truncate it, and ExistingOnly
    // makes a missing file an error.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return std::unexpected(FileOps::fileDeviceError(file));
    const QByteArray bytes = withTrailingLineFeed(text).toUtf8();
    if (!file.seek(file.size()) || file.write(bytes) != bytes.size())
        return std::unexpected(FileOps::fileDeviceError(file));
    // QFile buffers writes, so a full disk may show only when close() flushes; the error is
    // therefore checked after it.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(FileOps::fileDeviceError(file));
    return {};
}

} // namespace Vodoziriru
