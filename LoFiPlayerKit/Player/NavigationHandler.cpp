/*
 * Decides from scheme, host and kind of frame whether an address may load, comparing it with the
 * page host and embed address stored at construction.
 */
#include "LoFiPlayerKit/Player/NavigationHandler.h"

#include "LoFiPlayerKit/LoFiLog.h"

namespace LoFiPlayerKit {

NavigationHandler::NavigationHandler(const LoFiEndpoints &endpoints)
    : m_pageHost(endpoints.pageOrigin.host().toLower()), m_embed(endpoints.embed)
{
}

bool NavigationHandler::decide(const QUrl &url, bool mainFrame) const
{
    if (url.isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (scheme == u"about")
        return true;
    // Both paths return here, so a main-frame load never reaches the frame host list.
    if (mainFrame) {
        if (scheme == u"https" && host == m_pageHost)
            return true;
        qCCritical(ioLog, "Blocked main-frame navigation to: %s", qUtf8Printable(url.toString()));
        return false;
    }
    // Hosts match by whole name, so another subdomain needs its own entry. The embed address is
    // compared separately and need not be listed.
    if ((scheme == u"https" && allowedSubframeHosts().contains(host)) || LoFiEndpoints::sameOrigin(url, m_embed))
        return true;
    // An address without a host, such as a data: URL, is logged as "nil".
    qCCritical(ioLog, "Blocked subframe navigation to unauthorized host: %s",
               host.isEmpty() ? "nil" : qUtf8Printable(host));
    return false;
}

const QSet<QString> &NavigationHandler::allowedSubframeHosts()
{
    static const QSet<QString> hosts {
        QStringLiteral("www.youtube.com"),
        QStringLiteral("youtube.com"),
        QStringLiteral("m.youtube.com"),
        QStringLiteral("www.youtube-nocookie.com"),
        QStringLiteral("i.ytimg.com"),
        QStringLiteral("s.ytimg.com"),
    };
    return hosts;
}

} // namespace LoFiPlayerKit
