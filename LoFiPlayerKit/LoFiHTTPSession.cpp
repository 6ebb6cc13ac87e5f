#include "LoFiPlayerKit/LoFiHTTPSession.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "Platform/NetworkPathMonitor.h"
#include "Vodoziriru/Flow/LaunchGate.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>

namespace LoFiPlayerKit {

namespace {

// Keeps nothing and sends nothing.
class RefusingCookieJar final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

QNetworkRequest makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

int httpStatus(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Errors below HTTP: connection, time-out, TLS, cancellation and proxy
// failures. HTTP error statuses (content, protocol, server) are answers.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// Aborts the reply once it made no progress for `timeout` on the endpoints'
// clock; `failed` is raised when it did.
void watchProgress(QNetworkReply *reply, std::chrono::milliseconds timeout, std::shared_ptr<bool> failed)
{
    struct Watch
    {
        LoFiClock::Ticket ticket;
    };
    auto watch = std::make_shared<Watch>();
    const auto clock = LoFiEndpoints::current().clock;
    const auto arm = [reply, watch, clock, timeout, failed] {
        watch->ticket = clock->after(timeout, [reply, failed] {
            *failed = true;
            reply->abort();
        });
    };
    arm();
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, arm);
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, arm);
    QObject::connect(reply, &QNetworkReply::finished, reply, [watch] { watch->ticket.reset(); });
}

} // namespace

QNetworkAccessManager &lofiHTTPSession()
{
    static QPointer<QNetworkAccessManager> session;
    if (!session) {
        session = new QNetworkAccessManager(QCoreApplication::instance());
        session->setCookieJar(new RefusingCookieJar(session));
        session->setCache(nullptr);
    }
    return *session;
}

namespace {

void sendGet(const QUrl &url, std::function<void(const HttpResult &)> done)
{
    QNetworkReply *reply = lofiHTTPSession().get(makeRequest(url));
    auto failed = std::make_shared<bool>(false);
    watchProgress(reply, LoFiEndpoints::current().requestTimeout, failed);
    const auto abortIfOversized = [reply, failed] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > lofiMaxBodyBytes || reply->bytesAvailable() > lofiMaxBodyBytes) {
            *failed = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, abortIfOversized);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, abortIfOversized);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, failed, done = std::move(done)] {
        reply->deleteLater();
        HttpResult result;
        result.status = httpStatus(reply);
        result.transportOk = result.status != 0 && !*failed && !isTransportError(reply->error());
        if (result.transportOk)
            result.body = reply->readAll();
        done(result);
    });
}

void sendHead(const QUrl &url, std::function<void(bool answered)> done)
{
    QNetworkReply *reply = lofiHTTPSession().head(makeRequest(url));
    auto failed = std::make_shared<bool>(false);
    watchProgress(reply, LoFiEndpoints::current().probeTimeout, failed);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, failed, done = std::move(done)] {
        reply->deleteLater();
        done(httpStatus(reply) != 0 && !*failed && !isTransportError(reply->error()));
    });
}

// Whether a request to `url` has a way to go: loopback always, any other host
// while the kernel has a route out. Without one, requests to a host whose
// look-up fails wait in Qt's queue for their whole time-out, so a burst of
// them (the thumbnails) keeps the network busy long after the launch.
bool routable(const QUrl &url)
{
    const QHostAddress address(url.host());
    if (url.host() == QLatin1String("localhost") || address.isLoopback())
        return true;
    static const QPointer<Platform::NetworkPathMonitor> path
        = new Platform::NetworkPathMonitor(QCoreApplication::instance());
    return !path || path->satisfied();
}

// Calls `fail` on a later turn of the loop when `url` has no way to go.
bool failedUnroutable(const QUrl &url, std::function<void()> fail)
{
    if (routable(url))
        return false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fail), Qt::QueuedConnection);
    return true;
}

} // namespace

// A launch's first requests wait until the first window is on screen: the
// network stack and its TLS back end load then.
void lofiGet(const QUrl &url, std::function<void(const HttpResult &)> done)
{
    Vodoziriru::Flow::LaunchGate::whenOpen([url, done = std::move(done)]() mutable {
        if (!failedUnroutable(url, [done] { done(HttpResult {}); }))
            sendGet(url, std::move(done));
    });
}

void lofiHead(const QUrl &url, std::function<void(bool answered)> done)
{
    Vodoziriru::Flow::LaunchGate::whenOpen([url, done = std::move(done)]() mutable {
        if (!failedUnroutable(url, [done] { done(false); }))
            sendHead(url, std::move(done));
    });
}

} // namespace LoFiPlayerKit
