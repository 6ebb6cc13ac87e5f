/*
 * Presents the handlers of https links as browsers and opens links in them through Workspace.
 * list() pairs each application's URL with one shared pool, and filteredList() and main() build on
 * it. Opening a string only checks the text and then takes the same path as opening a QUrl.
 */
#include "Vodoziriru/System/WebBrowser.h"

#include "Vodoziriru/Files/URL+.h"
#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/System/Workspace.h"

namespace Vodoziriru {

using namespace Qt::StringLiterals;

QString WebBrowser::displayName() const
{
    return Workspace::displayName(appURL);
}

QIcon WebBrowser::icon() const
{
    return Workspace::icon(urlPath(appURL));
}

std::shared_ptr<Flow::Future<std::monostate>> WebBrowser::open(const QUrl &url) const
{
    // The lambda copies both URLs, since the future may run after this WebBrowser is gone.
    return pool->promise<std::monostate>(
        nullptr, [url, app = appURL](const std::shared_ptr<Flow::Future<std::monostate>> &f) {
            const Result<void> opened = Workspace::open({ url }, app);
            f->complete(opened ? Result<std::monostate>() : std::unexpected(opened.error()));
        });
}

std::shared_ptr<Flow::Future<std::monostate>> WebBrowser::open(const QString &url) const
{
    // Strict mode rejects malformed text instead of repairing it. A relative text such as
    // "example" still passes here and fails later, inside the future, in Workspace::open().
    const QUrl link(url, QUrl::StrictMode);
    if (url.isEmpty() || !link.isValid())
        return Flow::Future<std::monostate>::failed(Error::make(0, u"can't convert to URL: "_s + url));
    return open(link);
}

QList<WebBrowser> WebBrowser::list()
{
    QList<WebBrowser> browsers;
    const std::shared_ptr<Flow::Pool> shared = Flow::PoolID { u"WebBrowser"_s }.pool();
    // Only the scheme matters: it becomes the type "x-scheme-handler/https".
    for (const QUrl &app : Workspace::urlsForApplications(QUrl(u"https://"_s)))
        browsers += WebBrowser { shared, app };
    return browsers;
}

QList<WebBrowser> WebBrowser::filteredList()
{
    QList<WebBrowser> browsers = list();
    // The names must match exactly, including case.
    browsers.removeIf([](const WebBrowser &b) { return appsToFilter().contains(b.displayName()); });
    return browsers;
}

const QSet<QString> &WebBrowser::appsToFilter()
{
    static const QSet<QString> names { u"Downie"_s, u"Pulltube"_s, u"Movist Pro"_s, u"Folx"_s, u"mpv"_s };
    return names;
}

WebBrowser WebBrowser::main()
{
    QList<WebBrowser> browsers = list();
    // The fallback below isn't checked for existence here; if the program is missing, opening a
    // link reports it.
    if (!browsers.isEmpty())
        return browsers.first();
    // Debian's name for the browser the system prefers.
    return WebBrowser { Flow::PoolID { u"WebBrowser"_s }.pool(), fileUrl(u"/usr/bin/x-www-browser"_s) };
}

} // namespace Vodoziriru
