#pragma once

#include "Tavelune/Analytics/UsageAnalyticsClient.h"

#include <QSslConfiguration>
#include <QUrl>

#include <atomic>
#include <memory>

namespace Platform {
class DispatchQueue;
}

namespace Tavelune {

// Posts each signal as one JSON object, {"app": id, "signal": name,
// "parameters": {...}}, to an https endpoint from a thread of its own. No user,
// machine or device identifier is sent, no cookie is kept or sent, redirects
// are not followed and certificate errors are never ignored. A signal that
// fails (or takes more than 10 s) is dropped. Given an endpoint that is not
// https, it sends nothing at all.
class HttpsAnalyticsClient final : public UsageAnalyticsClient
{
public:
    static constexpr int timeoutMs = 10'000;

    HttpsAnalyticsClient(Configuration configuration, QUrl endpoint,
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration());
    ~HttpsAnalyticsClient() override;

    void send(const QString &signal, const AnalyticsParameters &parameters) override;
    void disable() override { m_disabled = true; }
    void terminate() override;

    // The body posted for one signal.
    QByteArray body(const QString &signal, const AnalyticsParameters &parameters) const;

private:
    struct Poster;

    Configuration m_configuration;
    QUrl m_endpoint;
    QSslConfiguration m_ssl;
    std::atomic<bool> m_disabled = false;
    std::shared_ptr<Platform::DispatchQueue> m_queue;
    std::shared_ptr<Poster> m_poster; // lives on m_queue's thread
};

// The client of a build that configures an endpoint; none otherwise.
std::unique_ptr<UsageAnalyticsClient> makeConfiguredAnalyticsClient(
    const UsageAnalyticsClient::Configuration &configuration);

} // namespace Tavelune
