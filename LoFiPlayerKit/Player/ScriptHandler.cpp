/*
 * Filters page messages by origin, then by content, and queues those that pass for the receiver.
 */
#include "LoFiPlayerKit/Player/ScriptHandler.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"

namespace LoFiPlayerKit {

ScriptHandler::ScriptHandler(QUrl origin, QObject *parent)
    : QObject(parent), m_origin(std::move(origin))
{
}

void ScriptHandler::receive(const QJsonObject &body, const QUrl &pageUrl)
{
    if (!LoFiEndpoints::sameOrigin(pageUrl, m_origin))
        return;
    auto message = PlayerPageMessage::fromBody(body);
    if (!message)
        return;
    // The queued call carries its own message, so it does not depend on the body after receive()
    // returns.
    QMetaObject::invokeMethod(
        this,
        [this, message = std::move(*message)] {
            if (m_receiver)
                m_receiver(message);
        },
        Qt::QueuedConnection);
}

} // namespace LoFiPlayerKit
