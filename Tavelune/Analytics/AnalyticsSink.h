#pragma once

#include "Tavelune/Analytics/UsageAnalyticsClient.h"

#include <QString>

#include <memory>
#include <mutex>

namespace Tavelune {

// Where settled usage events go. Called on the analytics queue only.
class AnalyticsSink
{
public:
    virtual ~AnalyticsSink() = default;
    virtual void start() = 0;
    virtual void send(const QString &name, const AnalyticsParameters &parameters) = 0;
    virtual void stop() = 0;
};

// Drops every event.
class NoopAnalyticsSink final : public AnalyticsSink
{
public:
    void start() override { }
    void send(const QString &, const AnalyticsParameters &) override { }
    void stop() override { }
};

// Hands events to a usage-analytics client, made at start() with the
// application id and the common parameters as the client's defaults.
class RemoteAnalyticsSink final : public AnalyticsSink
{
public:
    RemoteAnalyticsSink(QString appID, UsageAnalyticsClient::Factory makeClient);

    void start() override;
    void send(const QString &name, const AnalyticsParameters &parameters) override;
    void stop() override;

    const QString &appID() const { return m_appID; }

private:
    QString m_appID;
    UsageAnalyticsClient::Factory m_makeClient;
    std::mutex m_lock; // guards m_client
    std::unique_ptr<UsageAnalyticsClient> m_client;
};

} // namespace Tavelune
