/*
 * Derives the texts and figures of a countdown from two sources: a stopwatch for elapsed time and
 * a wall clock for times of day. The planned length is kept in seconds, and refresh() recomputes
 * the rest from it, reporting a change only if some figure really differs. While the stopwatch
 * stands still the end time moves along with the clock; while it runs, refresh() leaves the end
 * time alone and adjustRunning() sets it again.
 */
#include "Tavelune/Timer/CountDownTimer.h"

#include "Tavelune/Timer/ClockFormat.h"
#include "Tavelune/Timer/TwoDigitFigure.h"

#include <cmath>

namespace Tavelune {

namespace {

// Tells whether the field changed. Callers collect the answers with |=, which does not
// short-circuit, so every assignment runs even after one has reported a change.
template <class T> bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

QDateTime CountDownTimer::systemNow()
{
    return QDateTime::currentDateTime();
}

QDateTime CountDownTimer::systemNowUtc()
{
    return QDateTime::currentDateTimeUtc();
}

CountDownTimer::CountDownTimer(int minutes, int seconds, Stopwatch::Clock mediaClock, WallClock wallClock)
    : m_wallClock(std::move(wallClock))
{
    const QDateTime now = m_wallClock();
    m_clockHr = ClockFormat::hourText(now);
    m_clockMin = twoDigitFigure(now.toLocalTime().time().minute());
    // The stopwatch must exist before refresh(), which asks it for the elapsed time.
    m_st = std::make_shared<Stopwatch>(std::nullopt, std::move(mediaClock));
    m_countDownBase = double(minutes * 60 + seconds);
    refresh();
    setEndTime(qint64(m_countDownBase));
}

void CountDownTimer::setEndTime(qint64 secondsFromNow)
{
    const QDateTime end = m_wallClock().addSecs(secondsFromNow);
    m_endTimeHr = ClockFormat::hourText(end);
    m_endTimeMin = twoDigitFigure(end.toLocalTime().time().minute());
}

void CountDownTimer::refresh()
{
    const double base = m_countDownBase;
    const double elapsed = m_st->elapsed();
    // Elapsed time is rounded for display only; expiry uses the exact value. With a base of 1500
    // and 1499.6 elapsed, the figures show 0:00 although the countdown has not expired yet.
    const double shown = base - std::round(elapsed);
    bool changed = false;

    changed |= assign(m_timeExpired, base - elapsed <= 0);
    // Minutes and seconds are stored without a sign, and timeExpired tells overtime from remaining
    // time. With a base of 1500 and 1575 elapsed, shown is -75, which gives 1 and 15.
    changed |= assign(m_mainMin, std::optional<int>(int(std::abs(std::trunc(shown / 60)))));
    changed |= assign(m_mainSec, std::optional<int>(int(std::abs(std::trunc(std::fmod(shown, 60))))));

    const QDateTime now = m_wallClock();
    // The wall-clock texts change with the minute or the clock format only; the
    // key reads the clock's own fields, which costs no time-zone conversion (local
    // minutes begin with UTC ones: every zone's offset is whole minutes).
    const qint64 minuteKey = now.date().toJulianDay() * 1440 + now.time().hour() * 60 + now.time().minute();
    const quint64 generation = ClockFormat::generation();
    // A changed format generation rebuilds the texts within the same minute, so a new clock format
    // shows at the next refresh.
    if (minuteKey != m_clockMinuteKey || generation != m_clockGeneration) {
        m_clockMinuteKey = minuteKey;
        m_clockGeneration = generation;
        changed |= assign(m_clockHr, ClockFormat::hourText(now));
        changed |= assign(m_clockMin, twoDigitFigure(now.toLocalTime().time().minute()));
    }

    if (!m_st->isGoing()) {
        // Clamped at zero, so a stopped countdown in overtime shows the current time as its end
        // and not a moment in the past.
        const QDateTime end = now.addSecs(qint64(std::trunc(std::max(base - elapsed, 0.0))));
        changed |= assign(m_endTimeHr, ClockFormat::hourText(end));
        changed |= assign(m_endTimeMin, twoDigitFigure(end.toLocalTime().time().minute()));
    }

    const double up = std::round(elapsed);
    changed |= assign(m_timePassedUpMin, std::optional<int>(int(std::trunc(up / 60))));
    changed |= assign(m_timePassedUpSec, std::optional<int>(int(std::trunc(std::fmod(up, 60)))));

    // With publishing off the figures are still updated; only the signal is held back.
    if (changed && m_publishesToViews)
        emit objectWillChange();
}

void CountDownTimer::pause()
{
    m_st->pause();
}

void CountDownTimer::copyState(const CountDownTimer &other)
{
    // Both countdowns now use one stopwatch, so pausing either one pauses both. The clock texts,
    // the wall clock and the publishing flag stay this object's own.
    m_st = other.m_st;
    m_countDownBase = other.m_countDownBase;
    m_timeExpired = other.m_timeExpired;
    m_mainMin = other.m_mainMin;
    m_mainSec = other.m_mainSec;
    m_timePassedUpMin = other.m_timePassedUpMin;
    m_timePassedUpSec = other.m_timePassedUpSec;
    m_endTimeHr = other.m_endTimeHr;
    m_endTimeMin = other.m_endTimeMin;
    emit objectWillChange();
}

std::optional<QString> CountDownTimer::runningAdjustRefusal(int byMinutes) const
{
    const double base = m_countDownBase;
    const int baseMin = int(std::trunc(base / 60));
    const double newBase = base + byMinutes * 60.0;
    if (byMinutes < 1) {
        const int newMin = int(std::trunc(newBase / 60));
        // With a base of 25 minutes and 19:30 elapsed, taking off 5 leaves 0:30, so the change is
        // refused with "remaining 0:30 < 1:00".
        const double remaining = newBase - m_st->elapsed();
        if (newMin < 5 || remaining < 60.0)
            return QStringLiteral("remaining ") + minutesSecondsText(qint64(std::trunc(remaining)))
                + QStringLiteral(" < 1:00");
    } else if (baseMin >= 60) {
        return QStringLiteral("base %1m at max 60m").arg(baseMin);
    }
    return std::nullopt;
}

RunningAdjustResult CountDownTimer::adjustRunning(int byMinutes)
{
    // The refusal is checked before anything is written, so an ignored request leaves the
    // countdown as it was.
    if (std::optional<QString> refusal = runningAdjustRefusal(byMinutes))
        return RunningAdjustResult::ignored(*refusal);
    const double elapsed = m_st->elapsed();
    const double base = m_countDownBase;
    const int baseMin = int(std::trunc(base / 60));
    const double newBase = base + byMinutes * 60.0;
    m_countDownBase = newBase;
    const qint64 remainingSec = qint64(std::trunc(std::max(newBase - elapsed, 0.0)));
    // Needed because refresh() does not touch the end time while the stopwatch runs. With a base
    // of 1500, 600.4 elapsed and 5 minutes added, 1199 seconds remain, and the end is set that far
    // from now.
    setEndTime(remainingSec);
    refresh();
    emit objectWillChange();
    return RunningAdjustResult::applied(
        { baseMin, int(std::trunc(newBase / 60)), int(std::trunc(elapsed)), int(remainingSec) });
}

QString CountDownTimer::minutesSecondsText(qint64 seconds)
{
    // The sign is split off first, because integer division would lose it under a minute: -30 / 60
    // is 0, yet the text must be "-0:30".
    const qint64 magnitude = seconds < 0 ? -seconds : seconds;
    return QString::asprintf("%s%lld:%02lld", seconds < 0 ? "-" : "", magnitude / 60, magnitude % 60);
}

} // namespace Tavelune
