#pragma once

#include <QUrl>

#include <chrono>

namespace LoFiPlayerKit {

// Where the video service answers and how long the module waits for it. The
// defaults are the service's own HTTPS hosts; tests point every base at a
// loopback server. A base is scheme, host and port; paths are added by callers.
struct LoFiEndpoints
{
    QUrl watch = QUrl(QStringLiteral("https://www.youtube.com"));  // "/watch?v=<id>"
    QUrl oembed = QUrl(QStringLiteral("https://www.youtube.com")); // "/oembed"
    QUrl probe = QUrl(QStringLiteral("https://www.youtube.com"));  // "/generate_204"
    QUrl images = QUrl(QStringLiteral("https://i.ytimg.com"));     // "/vi/<id>/<variant>.jpg"
    std::chrono::milliseconds requestTimeout { 15000 };
    std::chrono::milliseconds probeTimeout { 5000 };

    static const LoFiEndpoints &current();
    // Main thread, before the requests it should affect.
    static void setCurrent(const LoFiEndpoints &endpoints);

    // The base with `path` as its path.
    static QUrl at(const QUrl &base, const QString &path);
};

} // namespace LoFiPlayerKit
