/*
 * Holds a client only between start() and stop(), with a lock around the pointer, so an event sent
 * outside that span is dropped without an error.
 */
#include "Tavelune/Analytics/AnalyticsSink.h"

#include "Tavelune/Analytics/AnalyticsEvent.h"

namespace Tavelune {

RemoteAnalyticsSink::RemoteAnalyticsSink(QString appID, UsageAnalyticsClient::Factory makeClient)
    : m_appID(std::move(appID))
    , m_makeClient(std::move(makeClient))
{ }

void RemoteAnalyticsSink::start()
{
    std::lock_guard guard(m_lock);
    if (m_client)
        return;
    // The factory may return null when no endpoint is configured; send() and stop() test the
    // pointer for that reason.
    m_client = m_makeClient({ m_appID, [] { return analyticsCommonParameters(); } });
}

void RemoteAnalyticsSink::send(const QString &name, const AnalyticsParameters &parameters)
{
    // The lock keeps a concurrent stop() from releasing the client mid-call.
    std::lock_guard guard(m_lock);
    if (m_client)
        m_client->send(name, parameters);
}

void RemoteAnalyticsSink::stop()
{
    std::unique_ptr<UsageAnalyticsClient> client;
    {
        std::lock_guard guard(m_lock);
        if (m_client)
            m_client->disable();
        // Moved out so that terminate(), which may wait for a thread, runs without holding the
        // lock.
        client = std::move(m_client);
    }
    if (client)
        client->terminate();
}

} // namespace Tavelune
