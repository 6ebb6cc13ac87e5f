#pragma once

#include "Vodoziriru/Timers/ChronClock.h"

#include <QDateTime>

#include <algorithm>
#include <memory>
#include <vector>

// A clock whose time moves only when the test says so. Alarms and timers fire
// in time order as the clock is advanced; jumpTo() moves the wall clock alone,
// as a sleep or a clock set does, without firing anything.
class FakeChronClock final : public Vodoziriru::ChronClock
{
public:
    explicit FakeChronClock(QDateTime now)
        : m_now(std::move(now))
    { }

    QDateTime now() const override { return m_now; }

    std::unique_ptr<Timer> start(
        std::chrono::nanoseconds interval, bool repeats, std::function<void()> fire) override
    {
        const qint64 ms = std::max<qint64>(1, std::chrono::ceil<std::chrono::milliseconds>(interval).count());
        intervals.push_back(interval);
        return add(m_elapsed + ms, repeats ? ms : 0, false, std::move(fire));
    }

    std::unique_ptr<Timer> alarmAt(const QDateTime &at, std::function<void()> fire) override
    {
        alarms.push_back(at);
        return add(at.toMSecsSinceEpoch(), 0, true, std::move(fire));
    }

    void setTimeChangeHandler(std::function<void()> changed) override { m_changed = std::move(changed); }

    // Moves both clocks forward, firing what falls due on the way.
    void advanceTo(const QDateTime &to)
    {
        while (true) {
            const qint64 target = to.toMSecsSinceEpoch();
            std::shared_ptr<Entry> next;
            qint64 nextAt = 0;
            for (const auto &entry : m_entries) {
                const qint64 at
                    = entry->wallClock ? entry->at : m_now.toMSecsSinceEpoch() + (entry->at - m_elapsed);
                if (at <= target && (!next || at < nextAt)) {
                    next = entry;
                    nextAt = at;
                }
            }
            if (!next)
                break;
            const qint64 step = std::max<qint64>(0, nextAt - m_now.toMSecsSinceEpoch());
            m_now = m_now.addMSecs(step);
            m_elapsed += step;
            fire(next);
        }
        const qint64 rest = m_now.msecsTo(to);
        m_now = to;
        m_elapsed += std::max<qint64>(0, rest);
    }

    // The wall clock alone moves; `notify` tells the scheduler, as a resume or a
    // clock set is told.
    void jumpTo(const QDateTime &to, bool notify)
    {
        m_now = to;
        if (notify && m_changed)
            m_changed();
    }

    void timeChanged()
    {
        if (m_changed)
            m_changed();
    }

    std::size_t pending() const { return m_entries.size(); }

    std::vector<QDateTime> alarms;
    std::vector<std::chrono::nanoseconds> intervals;

private:
    struct Entry
    {
        qint64 at; // ms since epoch for alarms, elapsed ms for timers
        qint64 period;
        bool wallClock;
        std::function<void()> fire;
    };
    class Handle final : public Timer
    {
    public:
        Handle(FakeChronClock *clock, std::shared_ptr<Entry> entry)
            : m_clock(clock)
            , m_entry(std::move(entry))
        { }
        ~Handle() override { std::erase(m_clock->m_entries, m_entry); }

    private:
        FakeChronClock *m_clock;
        std::shared_ptr<Entry> m_entry;
    };

    std::unique_ptr<Timer> add(qint64 at, qint64 period, bool wallClock, std::function<void()> fire)
    {
        auto entry = std::make_shared<Entry>(Entry { at, period, wallClock, std::move(fire) });
        m_entries.push_back(entry);
        return std::make_unique<Handle>(this, entry);
    }

    void fire(const std::shared_ptr<Entry> &entry)
    {
        if (entry->period > 0)
            entry->at += entry->period;
        else
            std::erase(m_entries, entry);
        const auto call = entry->fire;
        call();
    }

    QDateTime m_now;
    qint64 m_elapsed = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::function<void()> m_changed;
};
