#include "LoFiPlayerKit/LoFiHTTPSession.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"

#include <QCoreApplication>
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

QNetworkRequest makeRequest(const QUrl &url, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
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

void lofiGet(const QUrl &url, std::function<void(const HttpResult &)> done)
{
    QNetworkReply *reply = lofiHTTPSession().get(makeRequest(url, LoFiEndpoints::current().requestTimeout));
    auto oversized = std::make_shared<bool>(false);
    const auto abortIfOversized = [reply, oversized] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > lofiMaxBodyBytes || reply->bytesAvailable() > lofiMaxBodyBytes) {
            *oversized = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, abortIfOversized);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, abortIfOversized);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, oversized, done = std::move(done)] {
        reply->deleteLater();
        HttpResult result;
        result.status = httpStatus(reply);
        result.transportOk = result.status != 0 && !*oversized && !isTransportError(reply->error());
        if (result.transportOk)
            result.body = reply->readAll();
        done(result);
    });
}

void lofiHead(const QUrl &url, std::function<void(bool answered)> done)
{
    QNetworkReply *reply = lofiHTTPSession().head(makeRequest(url, LoFiEndpoints::current().probeTimeout));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        done(httpStatus(reply) != 0 && !isTransportError(reply->error()));
    });
}

} // namespace LoFiPlayerKit
