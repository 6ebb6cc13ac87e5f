#pragma once

#include "Tavelune/Stats/StatsCalendar.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

namespace Tavelune {

// The figures of one day: time, counts, plans and extras of its sessions.
// Computed on demand, never stored. Times, counts, plan sums, extras, the
// first and last times and the longest session count the sessions that were
// not cancelled; cancelledFocusSessionCount, completionRate and
// sessionsWithPlanCount count cancelled ones too.
struct DailyStats
{
    QString localDateKey;
    qint64 focusTimeSec = 0;
    qint64 breakTimeSec = 0;
    std::optional<qint64> plannedFocusSec;
    std::optional<qint64> plannedBreakSec;
    qint64 focusSessionCount = 0;
    qint64 completedFocusSessionCount = 0;
    qint64 breakSessionCount = 0;
    qint64 cancelledFocusSessionCount = 0;
    std::optional<qint64> extraFocusSec;
    std::optional<qint64> maxExtraFocusSec;
    std::optional<qint64> sessionsWithExtraCount;
    std::optional<double> completionRate;
    std::optional<double> breakBalance;
    std::optional<QDateTime> firstSessionStartedAt;
    std::optional<QDateTime> lastSessionEndedAt;
    qint64 longestFocusSessionSec = 0;
    qint64 sessionsWithPlanCount = 0;

    static DailyStats empty(const QString &dayKey);

    friend bool operator==(const DailyStats &, const DailyStats &) = default;
};

size_t qHash(const DailyStats &daily, size_t seed = 0);

// The figures of day `dateKey` over the sessions that carry that key; sessions
// of other days are ignored.
DailyStats deriveDailyStats(std::span<const TimerSession> sessions, const QString &dateKey);
DailyStats deriveDailyStats(const SessionsByDay &byDay, const QString &dateKey);

} // namespace Tavelune
