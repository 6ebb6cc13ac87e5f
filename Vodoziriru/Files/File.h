#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QStringConverter>
#include <QUrl>

#include <optional>

namespace Vodoziriru {

// A text file read and written in one piece. Writers make sure the text ends
// with one line feed; getContent() takes one trailing line feed off again.
class File
{
public:
    explicit File(QUrl url);
    virtual ~File() = default;

    const QUrl &url() const { return m_url; }
    QStringConverter::Encoding encoding() const { return m_encoding; }

    virtual bool exists() const;
    // The whole text, its encoding detected from the bytes; nothing when the
    // file cannot be read or decoded.
    virtual std::optional<QString> getContent() const;
    // Replaces the content atomically, creating the folder when it is missing.
    virtual Result<void> setContent(const QString &text);
    virtual Result<void> setContentR(const QString &text);
    // Appends one line to an existing file; a missing file is left alone.
    virtual void append(const QString &text);
    // Appends one line, creating the file (with an empty first line) when missing.
    virtual Result<void> appendR(const QString &text);
    // Removes the file when there is one; failures are not reported.
    virtual void delete_();

private:
    Result<void> appendToExisting(const QString &text);

    QUrl m_url;
    QStringConverter::Encoding m_encoding = QStringConverter::Utf8;
};

} // namespace Vodoziriru
