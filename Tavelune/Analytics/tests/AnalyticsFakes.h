/*
 * Lets a test run OptInAnalyticsService without a network: fakeEnvironment() supplies a makeClient
 * whose clients write to a shared ClientLog instead of sending. The test and the clients hold the
 * log together, so it can still be read after the service has dropped its client.
 */
#pragma once

#include "Tavelune/Analytics/OptInAnalyticsService.h"

#include <QStringList>

#include <memory>
#include <mutex>

namespace Tavelune {

// What fake clients were made and what they were handed, shared with the test.
struct ClientLog
{
    // Guards the members below. It is not recursive, so code that holds it must not call
    // sentNames().
    std::mutex lock;
    int made = 0;
    int terminated = 0;
    QStringList appIDs;
    QStringList sent; // wire names, in order
    // parameters[i] belongs to sent[i], because send() appends to both under one lock.
    std::vector<AnalyticsParameters> parameters;

    QStringList sentNames()
    {
        std::lock_guard guard(lock);
        return sent;
    }
};

class FakeAnalyticsClient final : public UsageAnalyticsClient
{
public:
    explicit FakeAnalyticsClient(std::shared_ptr<ClientLog> log)
        : m_log(std::move(log))
    { }
    void send(const QString &signal, const AnalyticsParameters &parameters) override
    {
        std::lock_guard guard(m_log->lock);
        if (m_disabled)
            return;
        m_log->sent.append(signal);
        m_log->parameters.push_back(parameters);
    }
    void disable() override { m_disabled = true; }
    void terminate() override
    {
        std::lock_guard guard(m_log->lock);
        ++m_log->terminated;
    }

private:
    std::shared_ptr<ClientLog> m_log;
    bool m_disabled = false;
};

inline OptInAnalyticsService::Environment fakeEnvironment(const std::shared_ptr<ClientLog> &log,
    std::optional<QString> appID = QStringLiteral("6C1B3F0E-3D6B-4C7A-9B2E-0A1F2E3D4C5B"))
{
    OptInAnalyticsService::Environment environment;
    environment.isTestRun = [] { return false; };
    environment.appID = [appID] { return appID; };
    // The log stays locked while the client is built, which works because the client's constructor
    // does not take the lock.
    environment.makeClient = [log](const UsageAnalyticsClient::Configuration &configuration) {
        std::lock_guard guard(log->lock);
        ++log->made;
        log->appIDs.append(configuration.appID);
        return std::make_unique<FakeAnalyticsClient>(log);
    };
    return environment;
}

} // namespace Tavelune
