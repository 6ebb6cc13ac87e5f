/*
 * Adapts the platform's path monitor to the handler interface, with one closure serving both the
 * change signal and the queued first report and reading the status when it runs.
 */
#include "LoFiPlayerKit/NetworkPathSource.h"

#include "Platform/NetworkPathMonitor.h"

#include <QMetaObject>

namespace LoFiPlayerKit {

namespace {

class SystemNetworkPathSource final : public NetworkPathSource
{
public:
    void start(Handler handler) override
    {
        m_monitor = std::make_unique<Platform::NetworkPathMonitor>();
        const auto report = [handler = std::move(handler), monitor = m_monitor.get()] {
            handler(monitor->satisfied());
        };
        // The monitor is also the context object, so the closure cannot run after the monitor it
        // points to is destroyed.
        QObject::connect(m_monitor.get(), &Platform::NetworkPathMonitor::pathChanged, m_monitor.get(), report);
        // The first status comes as a later update would, after start() returns.
        QMetaObject::invokeMethod(m_monitor.get(), report, Qt::QueuedConnection);
    }

private:
    std::unique_ptr<Platform::NetworkPathMonitor> m_monitor;
};

} // namespace

std::unique_ptr<NetworkPathSource> NetworkPathSource::system()
{
    return std::make_unique<SystemNetworkPathSource>();
}

} // namespace LoFiPlayerKit
