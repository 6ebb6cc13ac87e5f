#include "LoFiPlayerKit/NetworkPathSource.h"

#include "Vodoziriru/Flow/LaunchGate.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QPointer>

namespace LoFiPlayerKit {

namespace {

bool isSatisfied(QNetworkInformation::Reachability reachability)
{
    return reachability == QNetworkInformation::Reachability::Online
        || reachability == QNetworkInformation::Reachability::Unknown;
}

class SystemNetworkPathSource final : public NetworkPathSource
{
public:
    void start(Handler handler) override
    {
        m_handler = std::make_shared<Handler>(std::move(handler));
        // The network-information back end loads once the first window is on screen.
        Vodoziriru::Flow::LaunchGate::whenOpen(
            [weak = std::weak_ptr<Handler>(m_handler), connection = m_connection] { follow(weak, *connection); });
    }

    ~SystemNetworkPathSource() override { QObject::disconnect(*m_connection); }

private:
    static void follow(const std::weak_ptr<Handler> &weak, QMetaObject::Connection &connection)
    {
        if (weak.expired())
            return;
        const bool loaded = QNetworkInformation::instance()
            || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        QNetworkInformation *information = loaded ? QNetworkInformation::instance() : nullptr;
        if (information) {
            connection = QObject::connect(information, &QNetworkInformation::reachabilityChanged,
                information, [weak](QNetworkInformation::Reachability reachability) {
                    if (const auto handler = weak.lock())
                        (*handler)(isSatisfied(reachability));
                });
        }
        QPointer<QNetworkInformation> guard(information);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, guard, hadBackend = information != nullptr] {
                const auto handler = weak.lock();
                if (!handler)
                    return;
                (*handler)(!hadBackend || !guard || isSatisfied(guard->reachability()));
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<Handler> m_handler;
    std::shared_ptr<QMetaObject::Connection> m_connection = std::make_shared<QMetaObject::Connection>();
};

} // namespace

std::unique_ptr<NetworkPathSource> NetworkPathSource::system()
{
    return std::make_unique<SystemNetworkPathSource>();
}

} // namespace LoFiPlayerKit
