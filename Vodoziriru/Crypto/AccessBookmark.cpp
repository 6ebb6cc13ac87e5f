/*
 * Derives the store's location from the Documents folder on each call, so the appending step and
 * the log line name the same place. The process-wide list stands apart: no function here fills it.
 */
#include "Vodoziriru/Crypto/AccessBookmark.h"

#include "Vodoziriru/Files/URL+.h"
#include "Vodoziriru/System/BasicLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Vodoziriru {

using namespace Qt::StringLiterals;

QString AccessBookmark::description() const
{
    return u"AccessBookmark: "_s + url.path();
}

QList<QUrl> &AccessBookmark::allBookmarks()
{
    static QList<QUrl> bookmarks;
    return bookmarks;
}

QUrl AccessBookmark::storeUrl()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QDir(documents).filePath(u"Bookmarks.dict"_s));
}

void AccessBookmark::loadAndResolve()
{
    BasicLogger::log(u"AccessBookmark"_s, u"going to load "_s + storeUrl().toString());
}

void AccessBookmark::append(const QUrl &url)
{
    Q_UNUSED(url);
    const QUrl store = storeUrl();
    // exists() follows links and is false for a dangling one, so the link test keeps that case out
    // of the folder step too.
    if (QFileInfo(store.toLocalFile()).exists() || QFileInfo(store.toLocalFile()).isSymLink())
        return;
    (void)mkdir(store.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash));
}

} // namespace Vodoziriru
