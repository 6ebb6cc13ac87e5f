#pragma once

#include <QJsonObject>
#include <QObject>

#include <functional>

namespace LoFiPlayerKit {

// The one object the page's bridge publishes: it takes messages and offers
// nothing else to the page.
class BridgeSink final : public QObject
{
    Q_OBJECT
public:
    explicit BridgeSink(std::function<void(const QJsonObject &)> receiver, QObject *parent = nullptr)
        : QObject(parent), m_receiver(std::move(receiver))
    {
    }

    void detach() { m_receiver = nullptr; }

    Q_INVOKABLE void post(const QJsonObject &message)
    {
        if (m_receiver)
            m_receiver(message);
    }

private:
    std::function<void(const QJsonObject &)> m_receiver;
};

} // namespace LoFiPlayerKit
