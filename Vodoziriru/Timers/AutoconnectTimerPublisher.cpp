/*
 * Hands a repeating tick to a changing set of subscribers. Subscribing, cancelling and stopping
 * only set m_connected under the lock, from any thread; connectOnMain() then starts or drops the
 * timer on the main thread to match. The flag must therefore change before that call. tick() reads
 * the same state to decide who receives the date.
 */
#include "Vodoziriru/Timers/AutoconnectTimerPublisher.h"

#include "Platform/DispatchQueue.h"
#include "Vodoziriru/Timers/TimerInterval.h"

namespace Vodoziriru {

namespace {

// On the main thread the work runs at once, so the timer is already adjusted when the caller
// returns; elsewhere it is queued.
void onMain(std::function<void()> work)
{
    if (Platform::DispatchQueue::isMainThread())
        work();
    else
        Platform::DispatchQueue::main()->async(std::move(work));
}

} // namespace

AutoconnectTimerPublisher::AutoconnectTimerPublisher(double every, TimerSource &source, Clock now)
    : m_interval(every)
    , m_source(source)
    , m_now(std::move(now))
{ }

bool AutoconnectTimerPublisher::isConnected() const
{
    std::lock_guard guard(m_lock);
    return m_connected;
}

std::shared_ptr<Flow::Cancellable> AutoconnectTimerPublisher::sink(Receive receive)
{
    auto subscriber = std::make_shared<Subscriber>(Subscriber { std::move(receive) });
    {
        std::lock_guard guard(m_lock);
        m_subscribers.push_back(subscriber);
        m_connected = true;
    }
    connectOnMain();
    // The handle holds the publisher weakly and doesn't keep it alive. weak_from_this() needs a
    // publisher owned by a shared_ptr, as TimerPublisher() makes it.
    return std::make_shared<Flow::Cancellable>([weak = weak_from_this(), subscriber] {
        const auto self = weak.lock();
        if (!self)
            return;
        {
            std::lock_guard guard(self->m_lock);
            // Compares pointers, so only this very subscription goes, even if another has the same
            // callback.
            std::erase(self->m_subscribers, subscriber);
            if (!self->m_subscribers.empty())
                return;
            self->m_connected = false;
        }
        self->connectOnMain();
    });
}

void AutoconnectTimerPublisher::stopTimerPublisher()
{
    {
        std::lock_guard guard(m_lock);
        m_connected = false;
    }
    connectOnMain();
}

// Brings the timer in line with the connection state, on the main thread.
void AutoconnectTimerPublisher::connectOnMain()
{
    onMain([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self)
            return;
        // Declared before the guard, so the old timer is destroyed after the lock is released.
        std::unique_ptr<TimerSource::Timer> stopped;
        std::lock_guard guard(self->m_lock);
        // The flag is read when the work runs, not when it was queued, so several queued calls
        // settle on the latest state.
        if (!self->m_connected) {
            stopped = std::move(self->m_timer);
        } else if (!self->m_timer) {
            // A strong capture would form a cycle: the publisher owns the timer, which would own
            // the publisher.
            self->m_timer = self->m_source.start(timerInterval(self->m_interval), true, [weak] {
                if (const auto publisher = weak.lock())
                    publisher->tick();
            });
        }
    });
}

void AutoconnectTimerPublisher::tick()
{
    std::vector<std::shared_ptr<Subscriber>> subscribers;
    {
        std::lock_guard guard(m_lock);
        if (!m_connected)
            return;
        // Copied so that the callbacks run without the lock and may subscribe or cancel
        // themselves. A subscriber cancelled during the tick can still receive this date.
        subscribers = m_subscribers;
    }
    // Read once, so that every subscriber of a tick gets the same date.
    const QDateTime now = m_now();
    for (const auto &subscriber : subscribers)
        subscriber->receive(now);
}

std::shared_ptr<AutoconnectTimerPublisher> TimerPublisher(
    double every, TimerSource &source, AutoconnectTimerPublisher::Clock now)
{
    return std::make_shared<AutoconnectTimerPublisher>(every, source, std::move(now));
}

} // namespace Vodoziriru
