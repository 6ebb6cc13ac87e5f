#pragma once

#include "Vodoziriru/Flow/Future.h"
#include "Vodoziriru/Flow/PoolID.h"

#include <QIcon>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>
#include <variant>

namespace Vodoziriru {

namespace Flow {
class Pool;
}

// An installed web browser, named by the file URL of its desktop entry: the
// applications that handle web links, less known non-browsers, the main one,
// and opening a link in one. Opening is answered by a future made on `pool`.
struct WebBrowser
{
    std::shared_ptr<Flow::Pool> pool = Flow::PoolID { QStringLiteral("WebBrowser") }.pool();
    QUrl appURL;

    const QUrl &id() const { return appURL; }
    QString displayName() const;
    QIcon icon() const;

    // Lazy: nothing opens until the future is subscribed to or waited on, and
    // failures stay with the future.
    std::shared_ptr<Flow::Future<std::monostate>> open(const QUrl &url) const;
    // Fails at once with "can't convert to URL: " and the text when the text is no URL.
    std::shared_ptr<Flow::Future<std::monostate>> open(const QString &url) const;

    // The applications that open https links, the default first.
    static QList<WebBrowser> list();
    // list() without the applications whose displayName is in appsToFilter().
    static QList<WebBrowser> filteredList();
    static const QSet<QString> &appsToFilter();
    // The first of list(); without any, the system's browser program.
    static WebBrowser main();
};

} // namespace Vodoziriru
