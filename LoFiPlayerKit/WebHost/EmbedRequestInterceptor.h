#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace LoFiPlayerKit {

// The embedded player's frame is loaded with the page origin as its Referer
// and Origin: the player refuses to play for a page it cannot name.
class EmbedRequestInterceptor final : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    EmbedRequestInterceptor(QUrl embed, QUrl origin, QObject *parent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QUrl m_embed;
    QByteArray m_origin; // "https://localhost"
};

} // namespace LoFiPlayerKit
