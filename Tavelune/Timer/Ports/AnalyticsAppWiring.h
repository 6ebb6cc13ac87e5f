#pragma once

#include "Tavelune/Timer/Ports/AnalyticsDayFeature.h"
#include "Tavelune/Timer/Ports/SharedPort.h"

#include <QDateTime>

namespace Tavelune {

// The usage analytics as the timer reaches it: started at launch when the user
// opted in, and its day recorder of used features.
class AnalyticsAppWiring
{
public:
    virtual ~AnalyticsAppWiring() = default;

    static AnalyticsAppWiring &shared() { return SharedPort<AnalyticsAppWiring>::get(); }
    static void setShared(std::shared_ptr<AnalyticsAppWiring> wiring)
    {
        SharedPort<AnalyticsAppWiring>::set(std::move(wiring));
    }

    bool isStarted() const { return m_isStarted; }
    void setIsStarted(bool started) { m_isStarted = started; }

    // Starts analytics as the user chose in the settings (sets isStarted then).
    virtual void start() { }
    // Starts following sleep and wake, window and day changes and the settings.
    virtual void startUsageObservers() { }
    // Sends the previous day's usage once per calendar day.
    virtual void sendDailyUsageIfDue(const QDateTime &now) { Q_UNUSED(now) }

    // Notes the feature for the day of `at`; true when it is new for that day.
    virtual bool noteFeature(AnalyticsDayFeature feature, const QDateTime &at)
    {
        Q_UNUSED(feature)
        Q_UNUSED(at)
        return false;
    }

private:
    bool m_isStarted = false;
};

} // namespace Tavelune
