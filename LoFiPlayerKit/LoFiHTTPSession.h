#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QUrl>

#include <functional>

namespace LoFiPlayerKit {

// The module's one network session, made on first use on the main thread and
// owned by the application object: no cookies kept or sent, no disk cache.
// Requests sent through lofiGet and lofiHead end after the endpoints'
// time-out without progress.
QNetworkAccessManager &lofiHTTPSession();

// What one request brought back. `transportOk` is false for every failure
// below HTTP (refused, timed out, aborted, a body past its limit).
struct HttpResult
{
    bool transportOk = false;
    int status = 0; // 0 when no HTTP status came back
    QByteArray body;

    bool isSuccess() const { return transportOk && status >= 200 && status < 300; }
};

// The largest body a GET accepts; a longer one is aborted and reported as a
// transport failure.
inline constexpr qint64 lofiMaxBodyBytes = 4 * 1024 * 1024;

// Sends a GET on the shared session; `done` runs once, on the main thread.
// Call on the main thread.
void lofiGet(const QUrl &url, std::function<void(const HttpResult &)> done);

// Sends a HEAD with the probe time-out; `done` gets whether any HTTP answer
// came back. Call on the main thread.
void lofiHead(const QUrl &url, std::function<void(bool answered)> done);

} // namespace LoFiPlayerKit
