#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace Vodoziriru {

// A URL with the access bookmark bytes made for it, and the place where a
// bookmark store would live ("Bookmarks.dict" in the user's Documents folder).
// Nothing records or resolves bookmarks yet: the store operations only log
// and prepare its folder.
struct AccessBookmark
{
    QUrl url;
    QByteArray data;

    QString description() const;

    // The process-wide list, created empty on first use; takes no lock.
    static QList<QUrl> &allBookmarks();
    static QUrl storeUrl();
    // Logs under the title "AccessBookmark" and loads nothing.
    static void loadAndResolve();
    // Makes sure the store's folder exists; the URL is not recorded.
    static void append(const QUrl &url);
};

} // namespace Vodoziriru
