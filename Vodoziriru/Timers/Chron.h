#pragma once

#include "Vodoziriru/Timers/ChronClock.h"
#include "Vodoziriru/Timers/ScheduleType.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Vodoziriru {

// The process-wide scheduler of callbacks by clock rules. schedule() returns a
// token (a fresh upper-case UUID text) that cancels the schedule.
//
// - every: the callback runs every period of elapsed time on the event loop of
//   the calling thread (and once at once unless skipFirst); a period of zero or
//   less is 0.1 ms.
// - everyDay, singleTimeAt, everyDayBeginning: the callback runs on the main
//   thread when the local wall clock reaches the time of day (the start of the
//   day), today when that is still ahead, else tomorrow. Each fire re-arms from
//   the wall clock, so the time of day holds across daylight-saving changes;
//   after a resume from sleep, a clock set or a time-zone change every pending
//   fire is re-armed at once, and one that fell due meanwhile runs then.
//
// Use it from the main thread.
class Chron
{
public:
    using Action = std::function<void()>;

    explicit Chron(std::shared_ptr<ChronClock> clock = ChronClock::system());
    virtual ~Chron();
    Chron(const Chron &) = delete;
    Chron &operator=(const Chron &) = delete;

    static std::shared_ptr<Chron> shared();
    static void setShared(std::shared_ptr<Chron> chron);

    // The callback starts `operation` on the global default queue and does not
    // wait for it.
    virtual QString scheduleAsyncFake(const ScheduleType &type, std::function<void()> operation);
    virtual QString schedule(const ScheduleType &type, Action action);
    // Unknown, cancelled and fired tokens are ignored.
    virtual void cancel(const QString &token);
    virtual void cancelAll();

    bool isScheduled(const QString &token) const { return m_timers.contains(token); }
    std::size_t count() const { return m_timers.size(); }
    // When a calendar kind fires next; no value for the other kinds and unknown tokens.
    std::optional<QDateTime> nextFire(const QString &token) const;

    // The first time after `now` that a calendar kind fires; no value when the
    // calendar forms no date from its time of day.
    static std::optional<QDateTime> nextAfter(const ScheduleType &type, const QDateTime &now);

private:
    struct TimerPair;

    void arm(const QString &token, TimerPair &pair);
    void check(const QString &token);
    void timeChanged();

    std::shared_ptr<ChronClock> m_clock;
    std::map<QString, std::shared_ptr<TimerPair>> m_timers;
};

} // namespace Vodoziriru
