#pragma once

#include "Vodoziriru/Timers/TimerSource.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace Vodoziriru {

// The clocks the scheduler reads and the timers it sets: elapsed-time timers
// (from TimerSource), alarms at a wall-clock time, and a notice whenever
// wall-clock times may have moved against elapsed time (a resume from sleep,
// the clock set, the time zone changed). Used on the main thread.
class ChronClock : public TimerSource
{
public:
    virtual QDateTime now() const = 0;
    // Fires once the wall clock reads `at` or later; at once when that has passed.
    virtual std::unique_ptr<Timer> alarmAt(const QDateTime &at, std::function<void()> fire) = 0;
    // One handler; an empty one removes it.
    virtual void setTimeChangeHandler(std::function<void()> changed) = 0;

    // The system's clock, made on first use.
    static std::shared_ptr<ChronClock> system();
};

} // namespace Vodoziriru
