/*
 * Computes the geometry of the day rhythm track without painting anything. hourRange picks the
 * hours that hold the sessions, make widens them until evenly spaced labels fit, and the resulting
 * axis is passed to hourTicks and StatsRhythmBar::place. Both scale by the axis's spanSeconds, so
 * labels and bars line up when they are given the same width. The hover helper at the end is
 * independent of the axis.
 */
#include "Tavelune/StatsPanel/StatsRhythmAxis.h"

#include <algorithm>

namespace Tavelune {

QDateTime StatsRhythmAxis::hourDate(int hour, const QDateTime &dayStart, const Vodoziriru::Calendar &calendar)
{
    return calendar.dateByAdding(Vodoziriru::Calendar::Component::hour, hour, dayStart)
        .value_or(dayStart.addSecs(qint64(hour) * 3600));
}

std::pair<int, int> StatsRhythmAxis::hourRange(
    const QList<TimerSession> &finished, const QDateTime &dayStart, const Vodoziriru::Calendar &calendar)
{
    // Without sessions there is no earliest or latest time, and front() below needs at least one.
    if (finished.isEmpty())
        return { 8, 20 };
    QDateTime earliest = finished.front().startedAt;
    QDateTime latest = earliest;
    for (const TimerSession &session : finished) {
        earliest = std::min(earliest, session.startedAt);
        // A session without an active duration counts as ending when it starts.
        latest = std::max(latest, session.startedAt.addSecs(session.activeDurationSec.value_or(0)));
    }
    int start = 0;
    // Takes the latest hour from 8 down to 1 that is not after the first start: 6:40 gives 6. If
    // none fits, start stays 0.
    for (int hour = 8; hour >= 1; --hour) {
        if (hourDate(hour, dayStart, calendar) <= earliest) {
            start = hour;
            break;
        }
    }
    int end = 24;
    // Takes the first hour from 20 to 23 that is not before the last end: 21:15 gives 22. Anything
    // later than 23:00 leaves 24.
    for (int hour = 20; hour <= 23; ++hour) {
        if (hourDate(hour, dayStart, calendar) >= latest) {
            end = hour;
            break;
        }
    }
    return { start, std::min(std::max(end, start + 1), 24) };
}

StatsRhythmAxis StatsRhythmAxis::make(std::pair<int, int> hours, qreal width, qreal minTickSpacing,
    const QDateTime &dayStart, const Vodoziriru::Calendar &calendar)
{
    auto [start, end] = hours;
    std::optional<int> step;
    // Hours within 0 to 24 can be widened at most 24 times, so 25 attempts test every span up to
    // the whole day.
    for (int attempt = 0; attempt < 25 && !step; ++attempt) {
        const int span = end - start;
        if (span > 0 && width > 0) {
            for (int candidate : { 1, 2, 3, 4, 6 }) {
                // The step must divide the span so that the last tick falls on the end. For 8 to
                // 21 at width 300 and spacing 60 no step fits 13 or 14 hours; at 8 to 23 a step of
                // 3 gives exactly 60.
                if (span % candidate == 0 && width * candidate / span >= minTickSpacing) {
                    step = candidate;
                    break;
                }
            }
            if (step)
                break;
        }
        // The end grows first, up to 24, and only then does the start move back towards 0.
        if (end > 23) {
            if (start == 0)
                break;
            --start;
        } else {
            ++end;
        }
    }
    StatsRhythmAxis axis { hourDate(start, dayStart, calendar), hourDate(end, dayStart, calendar), {} };
    if (step) {
        for (int hour = start; hour <= end; hour += *step)
            axis.ticks.push_back(hourDate(hour, dayStart, calendar));
    } else {
        // No step fitted, so the span has by now grown to the whole day, also for a width of 0.
        axis.ticks = { axis.start, axis.end };
    }
    return axis;
}

std::vector<StatsHourTick> hourTicks(const StatsRhythmAxis &axis, qreal width, qreal labelWidth,
    const std::function<QString(const QDateTime &)> &label)
{
    std::vector<StatsHourTick> ticks;
    if (width <= 0)
        return ticks;
    const qreal span = axis.spanSeconds();
    // Converted to int before subtracting, so an empty tick list gives -1 and the loop does not
    // run.
    const int last = int(axis.ticks.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const QDateTime &tick = axis.ticks[size_t(i)];
        StatsHourTick placed { i, 0, label(tick), Qt::AlignLeft };
        if (i == 0) {
            placed.x = 0;
        } else if (i == last) {
            placed.x = width - labelWidth;
            placed.alignment = Qt::AlignRight;
        } else {
            // On an axis from 8 to 20 with width 240 and labels 40 wide, the 14:00 label starts at
            // 120 - 20 = 100.
            placed.x = width * qreal(axis.start.secsTo(tick)) / span - labelWidth / 2;
            placed.alignment = Qt::AlignHCenter;
        }
        ticks.push_back(std::move(placed));
    }
    return ticks;
}

StatsRhythmBar StatsRhythmBar::place(
    const TimerSession &session, const StatsRhythmAxis &axis, qreal trackWidth)
{
    const qreal span = axis.spanSeconds();
    const qreal active = qreal(session.activeDurationSec.value_or(0));
    StatsRhythmBar bar;
    // A start outside the axis is moved to the nearer edge. The upper bound is kept at 0 or more
    // because std::clamp needs it not to be below the lower one.
    bar.x = std::clamp(
        trackWidth * qreal(axis.start.secsTo(session.startedAt)) / span, 0.0, std::max(0.0, trackWidth));
    // The room left wins over the minimum of 2: a bar starting at 239 on a track of 240 is 1 wide.
    bar.width = std::min(std::max(trackWidth * active / span, 2.0), trackWidth - bar.x);
    bar.width = std::max(0.0, bar.width);
    const bool overran = session.type == SessionType::work && session.status != SessionStatus::cancelled
        && !session.legacy && session.plannedDurationSec > 0 && active > qreal(session.plannedDurationSec);
    // Capped by the bar, which the right edge may have cut short. On a 12-hour axis 240 wide, 60
    // active minutes with 45 planned give a bar of 20 with 5 of overtime.
    if (overran)
        bar.overtime = std::min(trackWidth * (active - qreal(session.plannedDurationSec)) / span, bar.width);
    return bar;
}

void setHoveredID(std::optional<QUuid> &state, const QUuid &id, bool hovering)
{
    if (hovering)
        state = id;
    else if (state == id)
        state.reset();
}

} // namespace Tavelune
