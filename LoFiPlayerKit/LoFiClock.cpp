/*
 * Implements the clock with the steady clock and one single-shot Qt timer per piece of delayed
 * work, shared process-wide through system().
 */
#include "LoFiPlayerKit/LoFiClock.h"

#include <QTimer>

namespace LoFiPlayerKit {

namespace {

class SystemLoFiClock final : public LoFiClock
{
public:
    std::chrono::milliseconds now() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    Ticket after(std::chrono::milliseconds delay, std::function<void()> work) override
    {
        auto timer = std::make_shared<QTimer>();
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(work));
        timer->start(delay);
        // The ticket owns the timer: releasing its last copy destroys the QTimer, and with it the
        // pending work.
        return timer;
    }
};

} // namespace

std::shared_ptr<LoFiClock> LoFiClock::system()
{
    static const auto clock = std::make_shared<SystemLoFiClock>();
    return clock;
}

} // namespace LoFiPlayerKit
