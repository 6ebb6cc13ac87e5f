#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace LoFiPlayerKit {

// Delayed work on the main thread, behind an interface so tests can move time
// by hand. Dropping the returned ticket cancels the work if it has not run.
class LoFiClock
{
public:
    using Ticket = std::shared_ptr<void>;

    virtual ~LoFiClock() = default;
    [[nodiscard]] virtual Ticket after(std::chrono::milliseconds delay, std::function<void()> work) = 0;

    // Qt timers on the main event loop. Use from the main thread.
    static std::shared_ptr<LoFiClock> system();
};

} // namespace LoFiPlayerKit
