#include "LoFiPlayerKit/WebHost/PlayerWebPage.h"

namespace LoFiPlayerKit {

PlayerWebPage::PlayerWebPage(QWebEngineProfile *profile, std::function<bool(const QUrl &, bool)> navigation)
    : QWebEnginePage(profile), m_navigation(std::move(navigation))
{
}

void PlayerWebPage::showHtml(const QString &html, const QUrl &origin)
{
    m_ownLoads.push_back(origin);
    setHtml(html, origin);
}

bool PlayerWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Only the host types an address in: no script of the page can make a
    // typed navigation.
    QUrl target = url;
    if (isMainFrame && type == NavigationTypeTyped && url.scheme() == u"data" && !m_ownLoads.empty()) {
        target = m_ownLoads.front();
        m_ownLoads.erase(m_ownLoads.begin());
    }
    return m_navigation && m_navigation(target, isMainFrame);
}

QWebEnginePage *PlayerWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

} // namespace LoFiPlayerKit
