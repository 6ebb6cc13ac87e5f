/*
 * Ties a callback to a timer that in turn owns it: create() starts the timer with a closure
 * holding the TimerCall, and invalidate() breaks that cycle by dropping the timer. Each fire runs
 * the stop test before the action, and a one-shot ends itself after the action.
 */
#include "Vodoziriru/Timers/TimerCall.h"

#include "Vodoziriru/Timers/TimerInterval.h"

namespace Vodoziriru {

std::shared_ptr<TimerCall> TimerCall::create(TimerCallType type,
    [[maybe_unused]] std::function<bool()> stopCondition, std::function<void()> action, TimerSource &source)
{
    auto call = std::make_shared<TimerCall>(std::move(type), std::move(action));
    const bool repeats = call->m_type.kind != TimerCallType::Kind::oneTime;
    // The timer holds its target until it is invalidated.
    call->m_timer
        = source.start(timerInterval(call->m_type.interval), repeats, [call] { call->updateCounting(); });
    return call;
}

TimerCall::TimerCall(TimerCallType type, std::function<void()> action)
    : m_type(std::move(type))
    , m_action(std::move(action))
{ }

void TimerCall::updateCounting()
{
    if (!m_timer)
        return;
    const auto self = shared_from_this(); // invalidate() drops the timer's hold on this object
    if (m_type.kind == TimerCallType::Kind::stopCondition && m_type.cond && m_type.cond())
        invalidate();
    // A copy, since the action may itself call invalidate(), which clears m_action; it is empty
    // once the stop test has held.
    if (const auto action = m_action)
        action();
    if (m_type.kind == TimerCallType::Kind::oneTime)
        invalidate();
}

void TimerCall::invalidate()
{
    m_timer.reset();
    m_action = nullptr;
}

} // namespace Vodoziriru
