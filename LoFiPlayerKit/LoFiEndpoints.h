#pragma once

#include "LoFiPlayerKit/LoFiClock.h"

#include <QUrl>

#include <chrono>
#include <memory>

namespace LoFiPlayerKit {

// Where the video service answers and how long the module waits for it. The
// defaults are the service's own HTTPS hosts and the system clock; tests
// point the bases at a loopback server and may move time by hand. A base is
// scheme, host and port; paths are added by callers.
struct LoFiEndpoints
{
    QUrl watch = QUrl(QStringLiteral("https://www.youtube.com")); // "/watch?v=<id>"
    QUrl oembed = QUrl(QStringLiteral("https://www.youtube.com")); // "/oembed"
    QUrl probe = QUrl(QStringLiteral("https://www.youtube.com")); // "/generate_204"
    QUrl images = QUrl(QStringLiteral("https://i.ytimg.com")); // "/vi/<id>/<variant>.jpg"
    // The player page: its own address (base of the page, sender of its
    // messages, the one place its main frame may go), the player script's
    // host ("/iframe_api") and the embedded player's host ("/embed/<id>").
    QUrl pageOrigin = QUrl(QStringLiteral("https://localhost/"));
    QUrl api = QUrl(QStringLiteral("https://www.youtube.com"));
    QUrl embed = QUrl(QStringLiteral("https://www.youtube-nocookie.com"));
    // A transfer that makes no progress for this long fails.
    std::chrono::milliseconds requestTimeout { 15000 };
    std::chrono::milliseconds probeTimeout { 5000 };
    std::shared_ptr<LoFiClock> clock = LoFiClock::system();

    static const LoFiEndpoints &current();
    // Main thread, before the requests it should affect.
    static void setCurrent(const LoFiEndpoints &endpoints);

    // The base with `path` as its path.
    static QUrl at(const QUrl &base, const QString &path);
    // The base as a web origin: "scheme://host" with ":port" when not the
    // scheme's default, as a page reports it. (Inline, like sameOrigin(): the
    // web engine's library uses them and resolves nothing from this module.)
    static QString originText(const QUrl &base)
    {
        QUrl origin = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                    | QUrl::RemoveUserInfo | QUrl::RemovePort);
        if (base.port() != defaultPort(base))
            origin.setPort(base.port());
        return origin.toString(QUrl::FullyEncoded);
    }
    // Same scheme, host and port (the scheme's default port when none is given).
    static bool sameOrigin(const QUrl &a, const QUrl &b)
    {
        return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
            && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
            && a.port(defaultPort(a)) == b.port(defaultPort(b));
    }

private:
    static int defaultPort(const QUrl &url)
    {
        const QString scheme = url.scheme().toLower();
        return scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1;
    }
};

} // namespace LoFiPlayerKit
