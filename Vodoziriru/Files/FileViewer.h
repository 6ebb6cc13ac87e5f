#pragma once

#include <QList>
#include <QUrl>

namespace Vodoziriru {

// Asks the desktop's file viewer, through the org.freedesktop.FileManager1
// service on the session bus, to show items. Without a session bus or a file
// viewer that offers the service nothing happens; nothing waits for a reply.
class FileViewer
{
public:
    // Opens the folders that hold the items, with the items selected.
    static void showItems(const QList<QUrl> &urls);
    // Opens each folder itself, nothing selected.
    static void showFolders(const QList<QUrl> &urls);
    // Opens the viewer's information window for each item.
    static void showItemProperties(const QList<QUrl> &urls);
};

} // namespace Vodoziriru
