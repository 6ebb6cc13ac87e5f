/*
 * Runs callbacks by period or by local time of day, with each schedule filed in m_timers under its
 * token. A periodic schedule owns one repeating timer; a calendar schedule loops through
 * nextAfter(), arm(), the clock's alarm and check(), which arms it again or, for a single fire,
 * removes it. A time change from the clock sends the calendar schedules through check() as well.
 * Actions may call back into the scheduler, so pairs are held by shared pointers and looked up
 * again by token. m_timers has no lock; the mutex guards just the shared instance.
 */
#include "Vodoziriru/Timers/Chron.h"

#include "Platform/DispatchQueue.h"
#include "Vodoziriru/Extensions/Calendar.h"
#include "Vodoziriru/Extensions/Date+.h"
#include "Vodoziriru/Timers/Date+TimeOfDay.h"
#include "Vodoziriru/Timers/TimerInterval.h"

#include <QLoggingCategory>
#include <QTimeZone>
#include <QUuid>

#include <limits>
#include <mutex>

namespace Vodoziriru {

namespace {

Q_LOGGING_CATEGORY(lcChron, "vodoziriru.chron")

// hrs × 3600 + mins × 60 + sec, saturated where it does not fit.
std::chrono::nanoseconds periodOf(const ScheduleType &type)
{
    qint64 h = 0;
    qint64 m = 0;
    qint64 total = 0;
    if (__builtin_mul_overflow(type.hrs, qint64(3600), &h)
        || __builtin_mul_overflow(type.mins, qint64(60), &m) || __builtin_add_overflow(h, m, &total)
        || __builtin_add_overflow(total, type.sec, &total)) {
        // All-negative parts that overflow give 0, not the maximum. For example, 3e15 hours times
        // 3600 is past the 64-bit range and becomes the longest period.
        const bool positive = type.hrs > 0 || type.mins > 0 || type.sec > 0;
        total = positive ? std::numeric_limits<qint64>::max() : 0;
    }
    return timerInterval(double(total));
}

// The same local date and time in the time zone now in force, so that a zone
// change moves the instant with the wall clock.
QDateTime inCurrentZone(const QDateTime &local)
{
    // Only the date and the clock reading are kept: a target of 07:00 stays 07:00 after a zone
    // change, at a different instant.
    return QDateTime(local.date(), local.time(), Calendar::current().timeZone());
}

std::mutex s_sharedLock;
// Callers hold s_sharedLock for as long as they use the returned reference.
std::shared_ptr<Chron> &sharedSlot()
{
    static std::shared_ptr<Chron> chron;
    return chron;
}

} // namespace

struct Chron::TimerPair
{
    ScheduleType type;
    Action action;
    std::unique_ptr<TimerSource::Timer> timer;
    std::optional<QDateTime> target; // calendar kinds: the local time of the next fire
    bool canceled = false;

    void updateCounting()
    {
        if (canceled)
            return;
        // cancel() empties `action`, which would destroy the function while it runs, so a copy is
        // called.
        const Action call = action; // the action may cancel this pair
        if (call)
            call();
    }
};

Chron::Chron(std::shared_ptr<ChronClock> clock)
    : m_clock(std::move(clock))
{
    m_clock->setTimeChangeHandler([this] { timeChanged(); });
}

Chron::~Chron()
{
    // The clock is shared and can outlive this object, while the handler holds a bare `this`.
    m_clock->setTimeChangeHandler({});
}

std::shared_ptr<Chron> Chron::shared()
{
    std::lock_guard guard(s_sharedLock);
    auto &chron = sharedSlot();
    // Also true after setShared(nullptr), so the next caller gets a fresh scheduler.
    if (!chron)
        chron = std::make_shared<Chron>();
    return chron;
}

void Chron::setShared(std::shared_ptr<Chron> chron)
{
    std::lock_guard guard(s_sharedLock);
    sharedSlot() = std::move(chron);
}

QString Chron::scheduleAsyncFake(const ScheduleType &type, std::function<void()> operation)
{
    // Cancelling the token stops later fires but does not reach an operation already handed to the
    // queue.
    return schedule(type, [operation = std::move(operation)] {
        Platform::DispatchQueue::global(Platform::QoS::normal)->async(operation);
    });
}

std::optional<QDateTime> Chron::nextAfter(const ScheduleType &type, const QDateTime &now)
{
    switch (type.kind) {
    case ScheduleType::Kind::every:
        return std::nullopt;
    case ScheduleType::Kind::everyDayBeginning:
        return tomorrowBeginning(now);
    case ScheduleType::Kind::everyDay:
    case ScheduleType::Kind::singleTimeAt:
        break;
    }
    const auto today = todayAt(type.hrs, type.mins, type.sec, 0, now);
    // The comparison is strict, so a fire at exactly 09:30 is not armed again for the same
    // instant. At 09:00 a 09:30 rule gives today; at 09:30 or 10:00 it gives tomorrow.
    if (!today || *today > now)
        return today;
    return Calendar::current().dateByAdding(Calendar::Component::day, 1, *today);
}

QString Chron::schedule(const ScheduleType &type, Action action)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    auto pair = std::make_shared<TimerPair>();
    pair->type = type;
    pair->action = std::move(action);
    if (type.kind == ScheduleType::Kind::every) {
        // The first run comes before the timer starts and before the token is filed, so the first
        // period counts from the end of that run.
        if (!type.skipFirst && pair->action)
            pair->action();
        // The timer captures the token, not the pair: the pair owns the timer, and a shared
        // pointer back would keep both alive for good. The temporary shared pointer below holds
        // the pair until the action returns, even when it cancels itself.
        pair->timer = m_clock->start(periodOf(type), true, [this, token] {
            if (const auto it = m_timers.find(token); it != m_timers.end())
                std::shared_ptr<TimerPair>(it->second)->updateCounting();
        });
        m_timers[token] = std::move(pair);
        return token;
    }
    pair->target = nextAfter(type, m_clock->now());
    m_timers[token] = pair;
    arm(token, *pair);
    return token;
}

void Chron::arm(const QString &token, TimerPair &pair)
{
    // Dropping the old alarm first leaves at most one per pair. When called from check(), this can
    // destroy the timer whose callback is running, so a timer must keep its callback and the
    // captured token alive until it returns.
    pair.timer.reset();
    if (!pair.target) {
        qCWarning(lcChron) << "no date for the time of day" << pair.type.hrs << pair.type.mins
                           << pair.type.sec;
        return;
    }
    pair.timer = m_clock->alarmAt(inCurrentZone(*pair.target), [this, token] { check(token); });
}

// A due fire runs and re-arms for the next time of day after now; one that is
// not due (the clock or the zone moved since it was armed) is re-armed from now.
void Chron::check(const QString &token)
{
    const auto it = m_timers.find(token);
    if (it == m_timers.end())
        return;
    const std::shared_ptr<TimerPair> pair = it->second;
    if (!pair->target)
        return;
    const QDateTime now = m_clock->now();
    // The target is read in the zone now in force. If 07:00 was armed and the zone then moved an
    // hour west, the old alarm comes at 06:00 local time, is not due, and is armed again for
    // 07:00.
    const bool due = now >= inCurrentZone(*pair->target);
    if (due && pair->type.kind == ScheduleType::Kind::singleTimeAt) {
        pair->timer.reset();
        pair->updateCounting();
        // The action may have cancelled the token, which makes `it` invalid, so the entry is
        // looked up again and erased only if it is still this pair.
        if (const auto still = m_timers.find(token); still != m_timers.end() && still->second == pair)
            m_timers.erase(still);
        return;
    }
    // The next fire is armed before the action runs. An action that cancels its own token then
    // removes the new alarm too, and nextFire() called inside it gives the following time.
    pair->target = nextAfter(pair->type, now);
    arm(token, *pair);
    if (due)
        pair->updateCounting();
}

void Chron::timeChanged()
{
    // check() can run actions that add or remove schedules, so the tokens are copied before the
    // walk. A token cancelled on the way is ignored by check().
    std::vector<QString> calendar;
    for (const auto &[token, pair] : m_timers) {
        if (pair->type.isCalendarKind())
            calendar.push_back(token);
    }
    for (const QString &token : calendar)
        check(token);
}

void Chron::cancel(const QString &token)
{
    const auto it = m_timers.find(token);
    if (it == m_timers.end())
        return;
    const std::shared_ptr<TimerPair> pair = it->second;
    m_timers.erase(it);
    // A caller further up the stack may still hold this pair; the flag makes a later
    // updateCounting() on it do nothing.
    pair->canceled = true;
    pair->timer.reset();
    pair->action = Action();
}

void Chron::cancelAll()
{
    // cancel() erases from m_timers, which would break a direct loop over it.
    std::vector<QString> tokens;
    tokens.reserve(m_timers.size());
    for (const auto &entry : m_timers)
        tokens.push_back(entry.first);
    for (const QString &token : tokens)
        cancel(token);
}

std::optional<QDateTime> Chron::nextFire(const QString &token) const
{
    const auto it = m_timers.find(token);
    if (it == m_timers.end() || !it->second->target)
        return std::nullopt;
    return inCurrentZone(*it->second->target);
}

} // namespace Vodoziriru
