/*
 * Each operation first obtains the clipboard and prepares what it will store, and clears the old
 * content only when both succeeded, so an early return leaves the clipboard untouched. Files are
 * resolved to canonical URLs and offered in two formats at once, so that different programs can
 * paste them.
 */
#include "Vodoziriru/Files/Clipboard.h"

#include "Vodoziriru/Files/Console.h"
#include "Vodoziriru/Files/URL+.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace Vodoziriru {

namespace {

// The file's canonical URL, which names it however the path was spelled;
// nothing for a missing file.
std::optional<QUrl> fileReferenceUrl(const QUrl &url)
{
    if (url.isEmpty() || !url.isLocalFile())
        return std::nullopt;
    const QString canonical = QFileInfo(urlPath(url)).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(canonical);
}

// Both the standard URI list and the copied-files form that file viewers paste.
QMimeData *filesMimeData(const QList<QUrl> &urls)
{
    // Ownership passes to the clipboard with setMimeData, so callers must not delete the object.
    auto *data = new QMimeData;
    data->setUrls(urls);
    QByteArray copied("copy");
    for (const QUrl &url : urls)
        copied += '\n' + url.toEncoded();
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    return data;
}

// Null unless a QGuiApplication is running: a console program has no clipboard, and every caller
// checks for that.
QClipboard *board()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                         : nullptr;
}

} // namespace

void Clipboard::setText(const std::optional<QString> &text)
{
    QClipboard *clipboard = board();
    if (!text || !clipboard)
        return;
    clipboard->clear();
    clipboard->setText(*text);
}

void Clipboard::setUrl(const QUrl &url)
{
    QClipboard *clipboard = board();
    if (url.isEmpty() || !clipboard)
        return;
    auto *data = new QMimeData;
    data->setUrls({ url });
    clipboard->clear();
    clipboard->setMimeData(data);
}

void Clipboard::setImageFrom(const QUrl &url)
{
    QClipboard *clipboard = board();
    if (url.isEmpty() || !clipboard)
        return;
    // Decoded before the clipboard is cleared, so an unreadable image does not cost the user the
    // old content.
    const QImage image = QImageReader(urlPath(url)).read();
    if (image.isNull())
        return;
    clipboard->clear();
    clipboard->setImage(image);
}

void Clipboard::clear()
{
    if (QClipboard *clipboard = board())
        clipboard->clear();
}

void Clipboard::copyFileContent(const QUrl &withUrl)
{
    const auto reference = fileReferenceUrl(withUrl);
    QClipboard *clipboard = board();
    if (!reference || !clipboard)
        return;
    printLine(reference->toString());
    clipboard->clear();
    clipboard->setMimeData(filesMimeData({ *reference }));
}

void Clipboard::copyFileContent(const QString &withPath)
{
    if (!withPath.isEmpty())
        copyFileContent(QUrl::fromLocalFile(withPath));
}

void Clipboard::copyFilesContent(const QList<QUrl> &urls)
{
    // Files that cannot be resolved are left out and the rest are still copied; the clipboard
    // changes only if at least one remains.
    QList<QUrl> references;
    for (const QUrl &url : urls) {
        if (const auto reference = fileReferenceUrl(url))
            references.append(*reference);
    }
    QClipboard *clipboard = board();
    if (references.isEmpty() || !clipboard)
        return;
    clipboard->clear();
    clipboard->setMimeData(filesMimeData(references));
}

} // namespace Vodoziriru
