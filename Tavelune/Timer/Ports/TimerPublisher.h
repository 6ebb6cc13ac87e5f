#pragma once

#include "Tavelune/Timer/PassthroughSubject.h"

#include <functional>

namespace Tavelune {

// A repeating timer on the main thread, described by its period and allowed
// lateness (both in seconds). Nothing runs until it is subscribed through a
// TimerScheduler; the first fire comes one period after subscribing.
struct TimerPublisher
{
    double every = 1.0;
    double tolerance = 0.0;

    bool operator==(const TimerPublisher &) const = default;
};

// Runs timer publishers. The application's scheduler uses the main event loop;
// tests fire the timers by hand.
class TimerScheduler
{
public:
    virtual ~TimerScheduler() = default;

    // The scheduler on the main thread's event loop.
    static TimerScheduler &mainLoop();

    // Starts the timer; dropping the result stops it.
    [[nodiscard]] virtual Cancellable subscribe(const TimerPublisher &publisher, std::function<void()> onFire)
        = 0;
};

} // namespace Tavelune
