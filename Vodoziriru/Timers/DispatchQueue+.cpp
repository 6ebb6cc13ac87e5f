/*
 * Adds queue checks, delays in seconds and a rate limiter to the platform queues.
 */
#include "Vodoziriru/Timers/DispatchQueue+.h"

#include "Vodoziriru/Flow/DispatchTimeInterval.h"

namespace Vodoziriru {

bool isMainQueue()
{
    return Platform::DispatchQueue::main()->isCurrent();
}

bool isCurrent(const std::shared_ptr<Platform::DispatchQueue> &queue)
{
    return queue->isCurrent();
}

void asyncAfter(const std::shared_ptr<Platform::DispatchQueue> &queue, double delay, Platform::QoS,
    DispatchWorkItemFlags, std::function<void()> execute)
{
    queue->asyncAfter(std::chrono::nanoseconds(dispatchTimeInterval(delay)), std::move(execute));
}

std::function<void()> debounce(
    const std::shared_ptr<Platform::DispatchQueue> &queue, double delay, std::function<void()> action)
{
    using Clock = Platform::DispatchQueue::Clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(dispatchTimeInterval(delay));
    // Shared by the copies of the returned function and by their pending work.
    auto lastRun = std::make_shared<Clock::time_point>(Clock::now());
    return [queue, interval, lastRun, action = std::move(action)] {
        queue->asyncAfter(*lastRun + interval, [interval, lastRun, action] {
            const auto now = Clock::now();
            // With a 1 s delay and a last run at 10.0, calls at 10.2 and 10.6 both wait for 11.0.
            // The first runs the action and moves lastRun to 11.0; the second finds 12.0 not
            // reached and does nothing.
            if (now >= *lastRun + interval) {
                *lastRun = now;
                action();
            }
        });
    };
}

} // namespace Vodoziriru
