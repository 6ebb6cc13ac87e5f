/*
 * Merges each signal with the default parameters, encodes it as JSON on the caller's thread and
 * posts it from a serial queue with an event loop. The disabled flag is shared by both threads and
 * checked before queueing and again before posting. terminate() sets that flag, lets the queue run
 * out and releases the network objects on their own thread before dropping the queue.
 */
#include "Tavelune/Analytics/HttpsAnalyticsClient.h"

#include "Platform/DispatchQueue.h"
#include "Tavelune/Analytics/AnalyticsBuildSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace Tavelune {

using namespace Qt::StringLiterals;

struct HttpsAnalyticsClient::Poster
{
    QNetworkAccessManager network;
};

// The queue needs an event loop because QNetworkAccessManager works asynchronously and its replies
// report through signals.
HttpsAnalyticsClient::HttpsAnalyticsClient(Configuration configuration, QUrl endpoint, QSslConfiguration ssl)
    : m_configuration(std::move(configuration))
    , m_endpoint(std::move(endpoint))
    , m_ssl(std::move(ssl))
    , m_queue(Platform::DispatchQueue::makeSerialWithEventLoop(
          u"com.Quorvane.tavelune.analytics.client"_s, Platform::QoS::utility))
{
    // Whoever made it, nothing is sent in the clear.
    if (!usableAnalyticsEndpoint(m_endpoint.toString()))
        m_disabled = true;
}

HttpsAnalyticsClient::~HttpsAnalyticsClient()
{
    terminate();
}

QByteArray HttpsAnalyticsClient::body(const QString &signal, const AnalyticsParameters &parameters) const
{
    AnalyticsParameters merged = parameters;
    if (m_configuration.defaultParameters) {
        const AnalyticsParameters defaults = m_configuration.defaultParameters();
        // The signal's own value wins: a default is added only where its key is absent.
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            if (!merged.contains(it.key()))
                merged.insert(it.key(), it.value());
    }
    QJsonObject values;
    for (auto it = merged.cbegin(); it != merged.cend(); ++it)
        values.insert(it.key(), it.value());
    const QJsonObject object { { u"app"_s, m_configuration.appID }, { u"signal"_s, signal },
        { u"parameters"_s, values } };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void HttpsAnalyticsClient::send(const QString &signal, const AnalyticsParameters &parameters)
{
    if (m_disabled || !m_queue)
        return;
    QNetworkRequest request(m_endpoint);
    request.setSslConfiguration(m_ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(timeoutMs);
    // The request and the finished body are captured by value, so the block does not depend on the
    // caller's arguments.
    m_queue->async([this, request, payload = body(signal, parameters)] {
        // Catches signals that were queued before disable() was called.
        if (m_disabled)
            return;
        // Created on first use inside the block, because a QObject belongs to the thread that
        // creates it.
        if (!m_poster)
            m_poster = std::make_shared<Poster>();
        QNetworkReply *reply = m_poster->network.post(request, payload);
        // Whatever the outcome, the event is done with: a failed one is dropped.
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    });
}

void HttpsAnalyticsClient::terminate()
{
    // Set first, so blocks still queued return early while sync() waits behind them. A second
    // call, such as the destructor's, finds no queue and returns.
    m_disabled = true;
    if (!m_queue)
        return;
    // The network objects belong to the client's thread: release them there.
    Q_UNUSED(m_queue->sync([this] { m_poster.reset(); }))
    m_queue.reset();
}

std::unique_ptr<UsageAnalyticsClient> makeConfiguredAnalyticsClient(
    const UsageAnalyticsClient::Configuration &configuration)
{
    const auto endpoint = analyticsEndpoint();
    // Null means that this build has no endpoint; callers must test for it.
    if (!endpoint)
        return nullptr;
    return std::make_unique<HttpsAnalyticsClient>(configuration, *endpoint);
}

} // namespace Tavelune
