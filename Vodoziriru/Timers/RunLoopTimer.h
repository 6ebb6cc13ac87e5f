#pragma once

#include "Vodoziriru/Timers/TimerSource.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

namespace Vodoziriru {

// A kernel timer (timerfd) watched by the event loop of the thread that made
// it, with nanosecond resolution.
class RunLoopTimer final : public TimerSource::Timer
{
public:
    using Fire = std::function<void()>;

    // On the monotonic clock: after `interval`, then every `interval` when `repeats`.
    static std::unique_ptr<RunLoopTimer> after(std::chrono::nanoseconds interval, bool repeats, Fire fire);
    // On the wall clock: once it reads `at` or later (at once when that has
    // passed). The kernel keeps the deadline across clock changes and sleep.
    static std::unique_ptr<RunLoopTimer> at(const QDateTime &at, Fire fire);
    // Fires each time the wall clock is set.
    static std::unique_ptr<RunLoopTimer> onClockSet(Fire fire);

    ~RunLoopTimer() override;

    struct State;

private:
    explicit RunLoopTimer(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace Vodoziriru
