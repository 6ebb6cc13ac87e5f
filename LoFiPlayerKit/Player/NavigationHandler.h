#pragma once

#include "LoFiPlayerKit/LoFiEndpoints.h"

#include <QSet>
#include <QString>
#include <QUrl>

namespace LoFiPlayerKit {

// What the player's web view may load (WebHostCallbacks::navigation): in the
// main frame only the page itself and blank documents, in frames only blank
// documents and the video service's own secure hosts. Every other load is
// refused, and logged unless it had no address.
class NavigationHandler
{
public:
    explicit NavigationHandler(const LoFiEndpoints &endpoints = LoFiEndpoints::current());

    bool decide(const QUrl &url, bool mainFrame) const;

    // The video service's main web host, bare domain, mobile host, embed
    // host, image host and static asset host.
    static const QSet<QString> &allowedSubframeHosts();

private:
    QString m_pageHost;
    QUrl m_embed; // frames of the embed endpoint load too, where tests serve it
};

} // namespace LoFiPlayerKit
