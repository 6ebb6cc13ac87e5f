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

    // Work may drop its own ticket while it runs: the timer and the work are
    // then deleted once the running work has returned.
    Ticket after(std::chrono::milliseconds delay, std::function<void()> work) override
    {
        auto running = std::make_shared<bool>(false);
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [running, work = std::move(work)] {
            *running = true;
            work();
            *running = false;
        });
        timer->start(delay);
        return std::shared_ptr<QTimer>(timer, [running](QTimer *timer) {
            if (!*running) {
                delete timer;
                return;
            }
            timer->stop();
            timer->deleteLater();
        });
    }
};

} // namespace

std::shared_ptr<LoFiClock> LoFiClock::system()
{
    static const auto clock = std::make_shared<SystemLoFiClock>();
    return clock;
}

} // namespace LoFiPlayerKit
