/*
 * Writes what was used and heard on each local day into the analytics state. Features, sounds and
 * tracks pass through caches for one day, which keep repeats from reaching the state. For audible
 * time, `m_audible` holds what is sounding and `m_openSince` the moment from which each meter
 * still has to be counted; during sleep the first is kept and the second is empty. Closing,
 * sleeping and checkpoints all pass their stretches to `addInterval`, which divides them among the
 * days.
 */
#include "Tavelune/Analytics/AnalyticsDayRecorder.h"

#include "Tavelune/Stats/StatsCalendar.h"

#include <algorithm>

namespace Tavelune {

using Component = Vodoziriru::Calendar::Component;

AnalyticsDayRecorder::AnalyticsDayRecorder(
    AnalyticsState &state, std::optional<Vodoziriru::Calendar> calendar, std::function<bool()> isEnabled)
    : m_state(state)
    , m_isEnabled(std::move(isEnabled))
    , m_fixedCalendar(std::move(calendar))
{ }

QString AnalyticsDayRecorder::dayKey(const QDateTime &at) const
{
    return StatsCalendar::dayKey(at, m_fixedCalendar);
}

void AnalyticsDayRecorder::moveCachesTo(const QString &day)
{
    // Any other day empties the caches, an earlier one too; a value already written may then reach
    // the state again.
    if (day == m_cacheDay)
        return;
    m_cacheDay = day;
    m_cachedFeatures.clear();
    m_cachedSounds.clear();
    m_cachedTracks.clear();
}

bool AnalyticsDayRecorder::noteFeature(AnalyticsDayFeature feature, const QDateTime &at)
{
    // Asked before the cache is touched: a feature used while analytics is off must not count as
    // noted if it is switched on later that day.
    if (!m_isEnabled())
        return false;
    const QString day = dayKey(at);
    moveCachesTo(day);
    if (m_cachedFeatures.contains(feature))
        return false;
    m_cachedFeatures.insert(feature);
    // The cache starts empty with every recorder, so the state decides whether the feature is new
    // for the day.
    return m_state.noteDayFeature(feature, day);
}

void AnalyticsDayRecorder::noteSounds(const QSet<AnalyticsSound> &sounds, const QDateTime &at)
{
    if (sounds.isEmpty() || !m_isEnabled())
        return;
    const QString day = dayKey(at);
    moveCachesTo(day);
    QStringList fresh;
    for (AnalyticsSound sound : sounds)
        if (!m_cachedSounds.contains(sound)) {
            m_cachedSounds.insert(sound);
            fresh.append(toString(sound));
        }
    // A set has no fixed order; sorting makes the order of the writes repeatable.
    std::sort(fresh.begin(), fresh.end());
    for (const QString &name : fresh)
        m_state.insertDayValue(name, QString::fromLatin1(AnalyticsState::daySoundsKey), day);
}

void AnalyticsDayRecorder::noteTrack(const QString &trackID, const QDateTime &at)
{
    if (!m_isEnabled())
        return;
    const QString day = dayKey(at);
    moveCachesTo(day);
    if (m_cachedTracks.contains(trackID))
        return;
    m_cachedTracks.insert(trackID);
    m_state.insertDayValue(trackID, QString::fromLatin1(AnalyticsState::dayLofiTracksKey), day);
}

void AnalyticsDayRecorder::setAudible(AnalyticsMeter meter, bool audible, const QDateTime &at)
{
    if (audible) {
        // A repeated "audible" must not move the start, or the time since the first one would be
        // lost.
        if (m_audible.contains(meter))
            return;
        m_audible.insert(meter);
        // Sound that starts during sleep is only remembered; `systemDidWake` opens its meter.
        if (!m_isAsleep)
            m_openSince.insert(meter, at);
        return;
    }
    if (!m_audible.remove(meter))
        return;
    // Taken out even when analytics is off, so no old start remains. During sleep there is none,
    // and the invalid date adds nothing.
    const auto start = m_openSince.take(meter);
    if (start.isValid() && m_isEnabled())
        addInterval(meter, start, at);
}

void AnalyticsDayRecorder::systemWillSleep(const QDateTime &at)
{
    if (m_isAsleep)
        return;
    m_isAsleep = true;
    const bool enabled = m_isEnabled();
    for (auto it = m_openSince.cbegin(); it != m_openSince.cend(); ++it)
        if (enabled)
            addInterval(it.key(), it.value(), at);
    m_openSince.clear();
}

void AnalyticsDayRecorder::systemDidWake(const QDateTime &at)
{
    if (!m_isAsleep)
        return;
    m_isAsleep = false;
    for (AnalyticsMeter meter : m_audible)
        m_openSince.insert(meter, at);
}

void AnalyticsDayRecorder::checkpoint(const QDateTime &at)
{
    const bool enabled = !m_openSince.isEmpty() && m_isEnabled();
    for (auto it = m_openSince.begin(); it != m_openSince.end(); ++it) {
        if (enabled)
            addInterval(it.key(), it.value(), at);
        // The start moves even when nothing was written, so time up to a checkpoint made while
        // analytics is off is not added later.
        it.value() = at;
    }
}

void AnalyticsDayRecorder::restartOpenMeters(const QDateTime &at)
{
    // No meter is open during sleep, and waking sets fresh starts anyway.
    if (m_isAsleep)
        return;
    for (AnalyticsMeter meter : m_audible)
        m_openSince.insert(meter, at);
}

void AnalyticsDayRecorder::addInterval(AnalyticsMeter meter, const QDateTime &start, const QDateTime &end)
{
    const Vodoziriru::Calendar calendar = m_fixedCalendar.value_or(StatsCalendar::dayCalendar());
    // A stretch of 100 hours loses its first 4. If the end is not after the start, the loop does
    // not run.
    QDateTime cursor = std::max(start, end.addSecs(-maxIntervalSeconds));
    while (cursor < end) {
        QDateTime boundary = end;
        if (const auto next = calendar.dateByAdding(Component::day, 1, calendar.startOfDay(cursor)))
            boundary = *next;
        // Cuts at the start of the next day: 23:50 to 00:20 gives 600 seconds to the first day and
        // 1200 to the second. The step of at least one second keeps the loop moving should the
        // boundary not lie after the cursor.
        const QDateTime segmentEnd = std::min(std::max(boundary, cursor.addSecs(1)), end);
        m_state.addMeterSeconds(meter, dayKey(cursor), double(cursor.msecsTo(segmentEnd)) / 1000.0);
        cursor = segmentEnd;
    }
}

} // namespace Tavelune
