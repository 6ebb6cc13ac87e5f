#pragma once

#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Timers/TimerSource.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Vodoziriru {

// A repeating tick on the main thread's event loop that hands the current date
// to every subscriber. The timer starts with the first subscriber and stops
// when the last one is gone.
class AutoconnectTimerPublisher : public std::enable_shared_from_this<AutoconnectTimerPublisher>
{
public:
    using Receive = std::function<void(const QDateTime &)>;
    using Clock = std::function<QDateTime()>;

    AutoconnectTimerPublisher(double every, TimerSource &source, Clock now);

    double interval() const { return m_interval; }
    bool isConnected() const;

    // The subscription lasts until the handle is destroyed or cancelled.
    std::shared_ptr<Flow::Cancellable> sink(Receive receive);

    // Stops the ticking for the present subscribers; the next subscriber
    // starts it again.
    void stopTimerPublisher();

private:
    struct Subscriber
    {
        Receive receive;
    };

    void connectOnMain();
    void tick();

    double m_interval;
    TimerSource &m_source;
    Clock m_now;
    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<Subscriber>> m_subscribers;
    std::unique_ptr<TimerSource::Timer> m_timer; // touched on the main thread only
    bool m_connected = false;
};

// TimerPublisher(every:): a tick every `every` seconds on the main event loop.
std::shared_ptr<AutoconnectTimerPublisher> TimerPublisher(
    double every, TimerSource &source = TimerSource::system(),
    AutoconnectTimerPublisher::Clock now = [] { return QDateTime::currentDateTime(); });

} // namespace Vodoziriru
