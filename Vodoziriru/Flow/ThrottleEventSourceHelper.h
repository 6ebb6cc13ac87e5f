#pragma once

#include "Vodoziriru/Flow/AfterThrottling.h"
#include "Vodoziriru/Flow/DispatchTimeInterval.h"
#include "Vodoziriru/Flow/WindowTimer.h"
#include "Vodoziriru/Locks/LockedVar.h"

#include <memory>
#include <optional>

namespace Vodoziriru::Flow {

template <class T> class Signal;

// The stage of a throttle: passes the first value of a quiet period at once and
// opens a window; what arrives while the window is open is kept according to
// `after` and passed when the window ends, which opens the next window. The
// window state and the pending value share one lock, so a value stored as
// pending can never be left behind by a window that closes at the same moment.
template <class T>
class ThrottleEventSourceHelper : public std::enable_shared_from_this<ThrottleEventSourceHelper<T>>
{
public:
    ThrottleEventSourceHelper(AfterThrottling after, double interval, Platform::QoS qos,
        const QString &timerName = QStringLiteral("throttle"))
        : m_after(after)
        , m_queue(Platform::DispatchQueue::makeSerial(
              QStringLiteral("Flow.%1.timer").arg(timerName), Platform::QoS::userInteractive))
        , m_timerInterval(dispatchTimeInterval(interval))
        , m_destination(Signal<T>::create(Platform::DispatchQueue::global(qos)))
    { }

    const std::shared_ptr<Signal<T>> &destination() const { return m_destination; }

    // Arrival of a value from the source.
    void update(const T &value)
    {
        const bool passNow = m_state.access([&](State &s) {
            if (!s.windowOpen) {
                s.windowOpen = true;
                s.nextUpdate.reset();
                return true;
            }
            switch (m_after) {
            case AfterThrottling::sendLast:
                s.nextUpdate = value;
                break;
            case AfterThrottling::sendFirst:
                if (!s.nextUpdate)
                    s.nextUpdate = value;
                break;
            case AfterThrottling::none:
                break;
            }
            return false;
        });
        if (passNow) {
            m_destination->update(value);
            startWindow();
        }
    }

private:
    struct State
    {
        std::optional<T> nextUpdate;
        bool windowOpen = false;
    };

    void startWindow()
    {
        m_timer.schedule(
            m_queue, m_timerInterval, [self = this->shared_from_this()] { self->windowEnded(); });
    }

    void windowEnded()
    {
        auto pending = m_state.access([](State &s) {
            auto next = std::move(s.nextUpdate);
            s.nextUpdate.reset();
            if (!next)
                s.windowOpen = false;
            return next;
        });
        if (pending) {
            m_destination->update(*pending);
            startWindow();
        }
    }

    AfterThrottling m_after;
    LockedVar<State> m_state;
    QueuePtr m_queue;
    WindowTimer m_timer;
    std::chrono::microseconds m_timerInterval;
    std::shared_ptr<Signal<T>> m_destination;
};

} // namespace Vodoziriru::Flow
