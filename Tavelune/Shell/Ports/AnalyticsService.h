#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

#include <QDateTime>
#include <QString>

namespace Tavelune {

// The usage-analytics event queue as the application shell sends to it.
class AnalyticsService
{
public:
    virtual ~AnalyticsService() = default;

    static AnalyticsService &shared() { return SharedPort<AnalyticsService>::get(); }
    static void setShared(std::shared_ptr<AnalyticsService> service)
    {
        SharedPort<AnalyticsService>::set(std::move(service));
    }

    // Records one event by its wire name, e.g. "onboarding_started".
    virtual void track(const QString &event, const QDateTime &at)
    {
        Q_UNUSED(event)
        Q_UNUSED(at)
    }
};

} // namespace Tavelune
