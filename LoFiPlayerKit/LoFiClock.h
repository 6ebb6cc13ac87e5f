#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace LoFiPlayerKit {

// Monotonic time and delayed work on the main thread, behind an interface so
// tests can move time by hand. Dropping the returned ticket cancels the work if
// it has not run; work may drop its own ticket while it runs.
class LoFiClock
{
public:
    using Ticket = std::shared_ptr<void>;

    virtual ~LoFiClock() = default;
    // Time since an arbitrary start; never goes back.
    virtual std::chrono::milliseconds now() const = 0;
    [[nodiscard]] virtual Ticket after(std::chrono::milliseconds delay, std::function<void()> work) = 0;

    // Qt timers on the main event loop. Use from the main thread.
    static std::shared_ptr<LoFiClock> system();
};

} // namespace LoFiPlayerKit
