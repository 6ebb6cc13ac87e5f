#pragma once

#include "LoFiPlayerKit/Player/PlayerPageMessage.h"

#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <functional>

namespace LoFiPlayerKit {

// Takes the messages a web host's page posts (WebHostCallbacks::message) and
// hands those of the player page itself, checked, to its receiver, one at a
// time in arrival order and always on a later turn of the main event loop.
// Main thread only.
class ScriptHandler final : public QObject
{
    Q_OBJECT
public:
    using Receiver = std::function<void(const PlayerPageMessage &)>;

    // `origin` is the page origin: the only page whose messages count.
    explicit ScriptHandler(QUrl origin, QObject *parent = nullptr);

    // Messages still queued reach the receiver set when they are handed over;
    // none are handed over once the handler is gone.
    void setReceiver(Receiver receiver) { m_receiver = std::move(receiver); }

    // Drops the message unless the page was at the origin's scheme, host and
    // port and the body is a message of the page.
    void receive(const QJsonObject &body, const QUrl &pageUrl);

private:
    QUrl m_origin;
    Receiver m_receiver;
};

} // namespace LoFiPlayerKit
