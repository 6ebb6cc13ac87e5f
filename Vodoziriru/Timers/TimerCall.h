#pragma once

#include "Vodoziriru/Timers/TimerCallType.h"
#include "Vodoziriru/Timers/TimerSource.h"

#include <functional>
#include <memory>

namespace Vodoziriru {

// Runs a callback on the creating thread's event loop every interval, once, or
// until a stop test holds. A running timer keeps its TimerCall alive whether or
// not a client holds it; after invalidate() (explicit, after a oneTime fire, or
// once the stop test held) the action never runs again.
class TimerCall : public std::enable_shared_from_this<TimerCall>
{
public:
    // `stopCondition` is not consulted: the stop test in force is the one the
    // stopCondition kind carries.
    static std::shared_ptr<TimerCall> create(TimerCallType type, std::function<bool()> stopCondition,
        std::function<void()> action, TimerSource &source = TimerSource::system());
    virtual ~TimerCall() = default;

    const TimerCallType &type() const { return m_type; }
    bool isValid() const { return m_timer != nullptr; }

    // One fire of the timer.
    void updateCounting();
    void invalidate();

    // Made through create().
    TimerCall(TimerCallType type, std::function<void()> action);

private:
    TimerCallType m_type;
    std::function<void()> m_action;
    std::unique_ptr<TimerSource::Timer> m_timer;
};

} // namespace Vodoziriru
