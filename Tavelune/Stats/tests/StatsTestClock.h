#pragma once

#include "Tavelune/Stats/StatsStore.h"

#include <memory>

// A settable clock for the store and the model; sleeping moves it forward
// instead of waiting.
struct StatsTestClock
{
    std::shared_ptr<QDateTime> time = std::make_shared<QDateTime>(QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));

    Tavelune::StatsStore::Clock clock() const
    {
        auto t = time;
        return {[t] { return *t; }, [t](std::chrono::microseconds d) { *t = t->addMSecs(d.count() / 1000); }};
    }
    void set(const QDateTime &when) const { *time = when; }
    void advance(qint64 ms) const { *time = time->addMSecs(ms); }
};
