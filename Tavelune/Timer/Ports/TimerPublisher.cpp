/*
 * Turns a publisher's period into a repeating QTimer whose lifetime is tied to the returned
 * Cancellable.
 */
#include "Tavelune/Timer/Ports/TimerPublisher.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace Tavelune {

namespace {

class EventLoopScheduler final : public TimerScheduler
{
public:
    Cancellable subscribe(const TimerPublisher &publisher, std::function<void()> onFire) override
    {
        auto *timer = new QTimer;
        if (QCoreApplication *app = QCoreApplication::instance())
            timer->moveToThread(app->thread());
        // Seconds become whole milliseconds, rounded to nearest: 0.25 gives 250, while 0.0004
        // gives 0, a timer that fires whenever the event loop is free.
        timer->setInterval(std::chrono::milliseconds(std::llround(publisher.every * 1000.0)));
        // A coarse timer may be a few per cent late, which lets the system group wake-ups.
        timer->setTimerType(publisher.tolerance > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, std::move(onFire));
        timer->start();
        // deleteLater() lets onFire drop its own subscription: the timer is destroyed after
        // control returns to the event loop, not during its own signal.
        return std::shared_ptr<void>(
            timer, [](void *object) { static_cast<QTimer *>(object)->deleteLater(); });
    }
};

} // namespace

TimerScheduler &TimerScheduler::mainLoop()
{
    static EventLoopScheduler scheduler;
    return scheduler;
}

} // namespace Tavelune
