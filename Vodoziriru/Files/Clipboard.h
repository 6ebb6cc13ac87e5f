#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace Vodoziriru {

// Puts text, links, images and files on the system clipboard. An empty URL
// or path counts as none; absent arguments and items that cannot be loaded leave
// the clipboard as it was.
class Clipboard
{
public:
    static void setText(const std::optional<QString> &text);
    static void setUrl(const QUrl &url);
    static void setImageFrom(const QUrl &url);
    static void clear();
    // Puts the file itself on the clipboard, for pasting into a file viewer.
    static void copyFileContent(const QUrl &withUrl);
    static void copyFileContent(const QString &withPath);
    static void copyFilesContent(const QList<QUrl> &urls);
};

} // namespace Vodoziriru
