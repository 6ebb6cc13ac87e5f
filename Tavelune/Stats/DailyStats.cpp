/*
 * Adds up the sessions of one day into its figures. One pass over the sessions fills the counts
 * and sums, and only afterwards are the optional figures set, so an unset one means that no
 * session could supply it, which is different from zero. The lookup by day finds the list and
 * hands it to the same pass. The hash covers the fields that equality compares.
 */
#include "Tavelune/Stats/DailyStats.h"

namespace Tavelune {

DailyStats DailyStats::empty(const QString &dayKey)
{
    DailyStats stats;
    stats.localDateKey = dayKey;
    return stats;
}

// Equal values must hash alike, so a new field belongs here only if equality compares it too.
// Times go in as milliseconds since the epoch, because equal QDateTime values can be the same
// instant in different time zones.
size_t qHash(const DailyStats &d, size_t seed)
{
    QtPrivate::QHashCombine combine;
    auto optional = [&](size_t h, const auto &value) {
        // Mixing in the presence first keeps an unset figure apart from one that is zero.
        h = combine(h, value.has_value());
        return value ? combine(h, *value) : h;
    };
    auto time = [&](size_t h, const std::optional<QDateTime> &t) {
        h = combine(h, t.has_value());
        return t ? combine(h, t->toMSecsSinceEpoch()) : h;
    };
    size_t h = combine(seed, d.localDateKey);
    h = combine(h, d.focusTimeSec);
    h = combine(h, d.breakTimeSec);
    h = optional(h, d.plannedFocusSec);
    h = optional(h, d.plannedBreakSec);
    h = combine(h, d.focusSessionCount);
    h = combine(h, d.completedFocusSessionCount);
    h = combine(h, d.breakSessionCount);
    h = combine(h, d.cancelledFocusSessionCount);
    h = optional(h, d.extraFocusSec);
    h = optional(h, d.maxExtraFocusSec);
    h = optional(h, d.sessionsWithExtraCount);
    h = optional(h, d.completionRate);
    h = optional(h, d.breakBalance);
    h = time(h, d.firstSessionStartedAt);
    h = time(h, d.lastSessionEndedAt);
    h = combine(h, d.longestFocusSessionSec);
    return combine(h, d.sessionsWithPlanCount);
}

DailyStats deriveDailyStats(std::span<const TimerSession> sessions, const QString &dateKey)
{
    DailyStats d = DailyStats::empty(dateKey);
    bool any = false;
    qint64 plannedFocusSessions = 0;
    qint64 plannedBreakSessions = 0;
    qint64 plannedFocusAll = 0;
    qint64 plannedFocusCompleted = 0;
    qint64 extraSum = 0, extraMax = 0, extraCount = 0;
    qint64 plannedFocus = 0, plannedBreak = 0;

    for (const TimerSession &s : sessions) {
        if (s.localDateKey != dateKey)
            continue;
        any = true;
        const bool focus = s.type == SessionType::work;
        const bool cancelled = s.status == SessionStatus::cancelled;
        const qint64 active = s.activeDurationSec.value_or(0);
        // This count and the completion counts come before the cancelled check below, so cancelled
        // sessions still enter them. Of three planned focus sessions, one completed, one shortened
        // and one cancelled, the completion rate is 1/3.
        if (s.hasPlan())
            ++d.sessionsWithPlanCount;
        if (focus && s.hasPlan()) {
            ++plannedFocusAll;
            if (s.status == SessionStatus::completed)
                ++plannedFocusCompleted;
        }
        if (focus && cancelled)
            ++d.cancelledFocusSessionCount;
        // A session still running gets past this point: it is counted, with zero seconds if it has
        // no active duration yet.
        if (cancelled)
            continue;

        // Comparing each time makes the result independent of the order of the sessions.
        if (!d.firstSessionStartedAt || s.startedAt < *d.firstSessionStartedAt)
            d.firstSessionStartedAt = s.startedAt;
        if (s.endedAt && (!d.lastSessionEndedAt || *s.endedAt > *d.lastSessionEndedAt))
            d.lastSessionEndedAt = *s.endedAt;

        if (focus) {
            d.focusTimeSec += active;
            ++d.focusSessionCount;
            if (s.status == SessionStatus::completed)
                ++d.completedFocusSessionCount;
            d.longestFocusSessionSec = std::max(d.longestFocusSessionSec, active);
            if (s.hasPlan()) {
                ++plannedFocusSessions;
                plannedFocus += s.plannedDurationSec;
                // Extra time is clamped for each session, so a short one does not offset a long
                // one: plans of 1500 s with 1600 s and 1400 s active give 100 s extra, not 0.
                const qint64 extra = std::max<qint64>(0, active - s.plannedDurationSec);
                extraSum += extra;
                extraMax = std::max(extraMax, extra);
                if (extra >= 1)
                    ++extraCount;
            }
        } else {
            d.breakTimeSec += active;
            ++d.breakSessionCount;
            if (s.hasPlan()) {
                ++plannedBreakSessions;
                plannedBreak += s.plannedDurationSec;
            }
        }
    }
    if (!any)
        return d;
    // Counts only sessions that were not cancelled. A day whose only planned focus was cancelled
    // leaves these unset but still has a completion rate of 0.
    if (plannedFocusSessions > 0) {
        d.plannedFocusSec = plannedFocus;
        d.extraFocusSec = extraSum;
        d.maxExtraFocusSec = extraMax;
        d.sessionsWithExtraCount = extraCount;
    }
    if (plannedBreakSessions > 0) {
        d.plannedBreakSec = plannedBreak;
        // Guards the division against plans of zero length. The numerator includes breaks without
        // a plan, so 600 s of breaks against 300 s planned gives 2.
        if (plannedBreak > 0)
            d.breakBalance = double(d.breakTimeSec) / double(plannedBreak);
    }
    if (plannedFocusAll > 0)
        d.completionRate = double(plannedFocusCompleted) / double(plannedFocusAll);
    return d;
}

DailyStats deriveDailyStats(const SessionsByDay &byDay, const QString &dateKey)
{
    const auto it = byDay.constFind(dateKey);
    return it == byDay.cend() ? DailyStats::empty(dateKey) : deriveDailyStats(*it, dateKey);
}

} // namespace Tavelune
