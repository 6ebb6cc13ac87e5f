#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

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
    // Records one event with its parameters, e.g. "last_page" = "welcome".
    virtual void trackWithParameters(
        const QString &event, const QList<std::pair<QString, QString>> &parameters, const QDateTime &at)
    {
        Q_UNUSED(parameters)
        track(event, at);
    }
    // Turns the sending of usage events on or off.
    virtual void setEnabled(bool enabled) { Q_UNUSED(enabled) }
};

} // namespace Tavelune
