#pragma once

#include <QJsonObject>
#include <QObject>

#include <functional>

namespace LoFiPlayerKit {

// The one object the page's bridge publishes: it takes messages, and the
// word that the document's own scripts have run, and offers nothing else to
// the page.
class BridgeSink final : public QObject
{
    Q_OBJECT
public:
    BridgeSink(std::function<void(const QJsonObject &)> receiver, std::function<void()> loaded,
        QObject *parent = nullptr)
        : QObject(parent)
        , m_receiver(std::move(receiver))
        , m_loaded(std::move(loaded))
    {
    }

    void detach()
    {
        m_receiver = nullptr;
        m_loaded = nullptr;
    }

    Q_INVOKABLE void post(const QJsonObject &message)
    {
        if (m_receiver)
            m_receiver(message);
    }

    Q_INVOKABLE void documentLoaded()
    {
        if (m_loaded)
            m_loaded();
    }

private:
    std::function<void(const QJsonObject &)> m_receiver;
    std::function<void()> m_loaded;
};

} // namespace LoFiPlayerKit
