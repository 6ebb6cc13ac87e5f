/*
 * Answers property reads from the service's last published copy and turns method calls into action
 * strings that the service queues. The service is also the QObject parent, so it owns the adaptor
 * and the plain pointer needs no check.
 */
#include "LoFiPlayerKit/Player/MprisPlayerAdaptor.h"

#include "LoFiPlayerKit/Player/MediaKeyService.h"

namespace LoFiPlayerKit {

MprisPlayerAdaptor::MprisPlayerAdaptor(MediaKeyService *service)
    : QDBusAbstractAdaptor(service)
    , m_service(service)
{ }

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_service->publishedStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_service->publishedMetadata();
}

void MprisPlayerAdaptor::Play()
{
    m_service->queueCommand(QStringLiteral("play"));
}

void MprisPlayerAdaptor::Pause()
{
    m_service->queueCommand(QStringLiteral("pause"));
}

void MprisPlayerAdaptor::PlayPause()
{
    m_service->queueCommand(QStringLiteral("toggle"));
}

// Sends the same action as Pause(), since the service's action set has no separate stop.
void MprisPlayerAdaptor::Stop()
{
    m_service->queueCommand(QStringLiteral("pause"));
}

void MprisPlayerAdaptor::Next()
{
    m_service->queueCommand(QStringLiteral("next"));
}

void MprisPlayerAdaptor::Previous()
{
    m_service->queueCommand(QStringLiteral("prev"));
}

} // namespace LoFiPlayerKit
