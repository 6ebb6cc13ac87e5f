/*
 * Turns a kernel timer descriptor into a callback on the event loop. The three factories choose
 * the clock, deadline and flags, and makeState() opens the descriptor, arms it and attaches a
 * notifier. When the descriptor becomes readable, activated() drains it, decides whether this
 * counts as a fire and runs the callback. The state is shared because the callback may destroy its
 * own timer.
 */
#include "Vodoziriru/Timers/RunLoopTimer.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Vodoziriru {

namespace {

Q_LOGGING_CATEGORY(lcTimers, "vodoziriru.timers")

enum class Mode { elapsed, wallClock, clockSet };

// A deadline of zero would disarm a timerfd.
timespec toTimespec(std::chrono::nanoseconds value)
{
    // Negative values also become 1 ns, so a wall-clock time before 1970 counts as passed and
    // fires at once. 1.5 s splits into 1 s and 500,000,000 ns.
    const auto ns = std::max<std::int64_t>(value.count(), 1);
    return { time_t(ns / 1'000'000'000), long(ns % 1'000'000'000) };
}

// Far enough ahead never to pass; only the cancellation on a clock set matters.
constexpr itimerspec kClockSetWatch = { { 0, 0 }, { 100'000'000'000, 0 } };

} // namespace

struct RunLoopTimer::State
{
    int fd = -1;
    Mode mode = Mode::elapsed;
    bool repeats = false;
    bool alive = true;
    bool firing = false;
    Fire fire;
    QSocketNotifier *notifier = nullptr;

    void activated();
    void arm(const itimerspec &spec, int flags)
    {
        if (::timerfd_settime(fd, flags, &spec, nullptr) != 0)
            qCWarning(lcTimers) << "timerfd_settime failed:" << qt_error_string(errno);
    }
};

void RunLoopTimer::State::activated()
{
    std::uint64_t expirations = 0;
    // The read clears the descriptor's readiness; without it the notifier would keep firing. The
    // count is not used, so several periods missed by a busy loop give one callback.
    const ssize_t n = ::read(fd, &expirations, sizeof expirations);
    if (n < 0) {
        // A read fails with ECANCELED when the wall clock was set under a watch armed to be
        // cancelled by that. Other failures, such as no expiry to read, run no callback.
        if (errno != ECANCELED || mode != Mode::clockSet)
            return;
        arm(kClockSetWatch, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET);
    } else if (mode == Mode::clockSet) {
        // A normal expiry of the far deadline is not a clock set.
        return;
    } else if (!repeats) {
        notifier->setEnabled(false);
    }
    // The callback may end this timer; keep what it runs alive until it returns.
    const Fire call = fire;
    // Tells the destructor that the notifier is still delivering its signal. The caller's shared
    // pointer keeps this state valid for the line after the call.
    firing = true;
    call();
    firing = false;
}

namespace {

std::shared_ptr<RunLoopTimer::State> makeState(
    int clock, Mode mode, bool repeats, const itimerspec &spec, int flags, RunLoopTimer::Fire fire)
{
    auto state = std::make_shared<RunLoopTimer::State>();
    state->mode = mode;
    state->repeats = repeats;
    state->fire = std::move(fire);
    state->fd = ::timerfd_create(clock, TFD_CLOEXEC | TFD_NONBLOCK);
    // On failure the state has no notifier: the timer never fires, and its destructor has nothing
    // to release.
    if (state->fd < 0) {
        qCWarning(lcTimers) << "timerfd_create failed:" << qt_error_string(errno);
        return state;
    }
    state->arm(spec, flags);
    state->notifier = new QSocketNotifier(state->fd, QSocketNotifier::Read);
    // The weak pointer leaves ownership with the RunLoopTimer, and a notification that arrives
    // after its end does nothing.
    QObject::connect(
        state->notifier, &QSocketNotifier::activated, [weak = std::weak_ptr<RunLoopTimer::State>(state)] {
            if (const auto s = weak.lock(); s && s->alive)
                s->activated();
        });
    return state;
}

} // namespace

std::unique_ptr<RunLoopTimer> RunLoopTimer::after(std::chrono::nanoseconds interval, bool repeats, Fire fire)
{
    const timespec step = toTimespec(interval);
    // The first member is the repeat period, where zero means a single expiry; the second is the
    // first deadline.
    const itimerspec spec = { repeats ? step : timespec { 0, 0 }, step };
    return std::unique_ptr<RunLoopTimer>(
        new RunLoopTimer(makeState(CLOCK_MONOTONIC, Mode::elapsed, repeats, spec, 0, std::move(fire))));
}

std::unique_ptr<RunLoopTimer> RunLoopTimer::at(const QDateTime &at, Fire fire)
{
    const itimerspec spec = { { 0, 0 }, toTimespec(std::chrono::milliseconds(at.toMSecsSinceEpoch())) };
    return std::unique_ptr<RunLoopTimer>(new RunLoopTimer(
        makeState(CLOCK_REALTIME, Mode::wallClock, false, spec, TFD_TIMER_ABSTIME, std::move(fire))));
}

std::unique_ptr<RunLoopTimer> RunLoopTimer::onClockSet(Fire fire)
{
    // Cancellation on a clock set works only for an absolute timer on the real-time clock, so both
    // flags are needed.
    return std::unique_ptr<RunLoopTimer>(new RunLoopTimer(makeState(CLOCK_REALTIME, Mode::clockSet, true,
        kClockSetWatch, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, std::move(fire))));
}

RunLoopTimer::RunLoopTimer(std::shared_ptr<State> state)
    : m_state(std::move(state))
{ }

RunLoopTimer::~RunLoopTimer()
{
    m_state->alive = false;
    if (m_state->notifier) {
        // The notifier is stopped before the descriptor is closed, since the kernel may reuse the
        // number for another file. During a callback its deletion waits for the event loop, as
        // deleting an object inside its own signal is not allowed.
        m_state->notifier->setEnabled(false);
        if (m_state->firing)
            m_state->notifier->deleteLater();
        else
            delete m_state->notifier;
        m_state->notifier = nullptr;
    }
    if (m_state->fd >= 0)
        ::close(m_state->fd);
    m_state->fd = -1;
}

} // namespace Vodoziriru
