#pragma once

#include "Tavelune/Stats/StatsStore.h"

#include <memory>

// A settable clock for the store and the model; sleeping moves both the wall
// clock and the monotonic clock forward instead of waiting.
struct StatsTestClock
{
    std::shared_ptr<QDateTime> time = std::make_shared<QDateTime>(QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
    std::shared_ptr<std::chrono::nanoseconds> uptime = std::make_shared<std::chrono::nanoseconds>(0);
    // Added to the wall clock at every sleep, as a clock being stepped would.
    std::shared_ptr<qint64> stepPerSleepMs = std::make_shared<qint64>(0);

    Tavelune::StatsStore::Clock clock() const
    {
        auto t = time;
        auto up = uptime;
        auto step = stepPerSleepMs;
        return { [t] { return *t; },
            [t, up, step](std::chrono::microseconds d) {
                *t = t->addMSecs(d.count() / 1000 + *step);
                *up += d;
            },
            [up] { return *up; } };
    }
    void set(const QDateTime &when) const { *time = when; }
    void advance(qint64 ms) const { *time = time->addMSecs(ms); }
};
