/*
 * Gives sub-frame requests to the embed address's origin the page's origin as Referer and Origin;
 * other requests pass through unchanged.
 */
#include "LoFiPlayerKit/WebHost/EmbedRequestInterceptor.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"

namespace LoFiPlayerKit {

EmbedRequestInterceptor::EmbedRequestInterceptor(QUrl embed, QUrl origin, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_embed(std::move(embed)),
      m_origin(LoFiEndpoints::originText(origin).toUtf8())
{
}

void EmbedRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeSubFrame
        || !LoFiEndpoints::sameOrigin(info.requestUrl(), m_embed))
        return;
    info.setHttpHeader("Referer", m_origin + '/');
    info.setHttpHeader("Origin", m_origin);
}

} // namespace LoFiPlayerKit
