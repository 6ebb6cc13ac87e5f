#include "LoFiPlayerKit/NetworkPathSource.h"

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
        const bool loaded = QNetworkInformation::instance()
            || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        QNetworkInformation *information = loaded ? QNetworkInformation::instance() : nullptr;
        std::weak_ptr<Handler> weak = m_handler;
        if (information) {
            m_connection = QObject::connect(information, &QNetworkInformation::reachabilityChanged,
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

    ~SystemNetworkPathSource() override { QObject::disconnect(m_connection); }

private:
    std::shared_ptr<Handler> m_handler;
    QMetaObject::Connection m_connection;
};

} // namespace

std::unique_ptr<NetworkPathSource> NetworkPathSource::system()
{
    return std::make_unique<SystemNetworkPathSource>();
}

} // namespace LoFiPlayerKit
