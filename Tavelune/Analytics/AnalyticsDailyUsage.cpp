/*
 * Sums up one finished day and turns the result into the parameters of its event. `pendingDayKeys`
 * names the days still to report, `make` builds the exact figures for one of them from the
 * sessions and the separately gathered inputs, and `parameters` puts those figures into coarse
 * texts. The exact numbers stay in the struct, so banding happens only in that last step.
 */
#include "Tavelune/Analytics/AnalyticsDailyUsage.h"

#include "Tavelune/Analytics/AnalyticsBuckets.h"
#include "Tavelune/Stats/DailyStats.h"

#include <map>

namespace Tavelune {

using namespace Qt::StringLiterals;

QString toString(AnalyticsIconMode mode)
{
    switch (mode) {
    case AnalyticsIconMode::menubar:
        return u"menubar"_s;
    case AnalyticsIconMode::dock:
        return u"dock"_s;
    case AnalyticsIconMode::both:
        return u"both"_s;
    }
    // Reached only for a value outside the enumeration; listing every case without a default lets
    // the compiler warn when a new mode is missing here.
    return {};
}

AnalyticsParameters AnalyticsSettingsState::parameters() const
{
    return {
        { u"icon_mode"_s, toString(iconMode) },
        { u"keep_awake"_s, flag(keepAwake) },
        { u"on_top"_s, flag(onTop) },
        { u"hide_panel"_s, flag(hidePanel) },
        { u"audio_follows_timer"_s, flag(audioFollowsTimer) },
        { u"icloud_sync"_s, flag(iCloudSync) },
        { u"launch_at_login"_s, flag(launchAtLogin) },
        { u"global_hotkey"_s, flag(globalHotkey) },
    };
}

// The totals come from `deriveDailyStats`, and the loop gathers the figures about plans, projects
// and early stops from the same sessions. The inputs are taken by value, so their sets can be
// moved into the result.
AnalyticsDailyUsage AnalyticsDailyUsage::make(
    std::span<const TimerSession> sessions, const QString &dayKey, Inputs inputs)
{
    const DailyStats figures = deriveDailyStats(sessions, dayKey);
    AnalyticsDailyUsage usage;
    usage.focusSeconds = figures.focusTimeSec;
    usage.breakSeconds = figures.breakTimeSec;
    usage.focusSessions = figures.focusSessionCount;
    usage.breakSessions = figures.breakSessionCount;

    std::map<qint64, qint64> plannedCounts;
    QSet<QUuid> projects;
    for (const TimerSession &session : sessions) {
        // From here on only the day's focus sessions count; breaks and cancelled sessions are left
        // out.
        if (session.localDateKey != dayKey || session.type != SessionType::work
            || session.status == SessionStatus::cancelled)
            continue;
        // A shortened session does not count towards the favourite length, but goes on to the
        // project and early-stop counts below.
        if (session.status == SessionStatus::completed && !session.legacy && session.plannedDurationSec >= 1)
            ++plannedCounts[session.plannedDurationSec];
        if (session.projectId) {
            // The set counts a project once, the counter each session: three sessions on one
            // project give 1 active project and 3 sessions with a project.
            projects.insert(*session.projectId);
            ++usage.sessionsWithProject;
        }
        if (session.status == SessionStatus::shortened)
            ++usage.focusStoppedEarly;
    }
    // The map runs from the smallest plan, so a tie keeps the smaller one.
    qint64 topCount = 0;
    // When no session qualified, the map is empty and the top length stays unset, which
    // `parameters` sends as "none".
    for (const auto &[planned, count] : plannedCounts)
        if (count > topCount) {
            topCount = count;
            usage.topCompletedFocusSeconds = planned;
        }
    usage.projectsActive = projects.size();

    usage.focusLengthMinutes = inputs.focusLengthMinutes;
    usage.breakLengthMinutes = inputs.breakLengthMinutes;
    usage.projectsTotal = inputs.projectsTotal;
    usage.features = std::move(inputs.features);
    usage.sounds = std::move(inputs.sounds);
    usage.soundsSeconds = inputs.soundsSeconds;
    usage.lofiSeconds = inputs.lofiSeconds;
    usage.lofiTracks = inputs.lofiTracks;
    usage.settings = inputs.settings;
    return usage;
}

QStringList AnalyticsDailyUsage::pendingDayKeys(const std::optional<QString> &lastDay, const QString &today,
    int max, const Vodoziriru::Calendar &calendar)
{
    QStringList keys;
    if (max < 1)
        return keys;
    const auto start = StatsCalendar::date(today, calendar);
    if (!start)
        return keys;
    // Counting down gives the oldest day first and stops at yesterday. With a `max` of 3 and today
    // the 10th, the candidates are the 7th, 8th and 9th; a last day of the 8th leaves only the
    // 9th.
    for (int n = max; n >= 1; --n) {
        const auto day = calendar.dateByAdding(Vodoziriru::Calendar::Component::day, -n, *start);
        if (!day)
            continue;
        const QString key = StatsCalendar::dayKey(*day, calendar);
        // Keys are compared as text, so this relies on their text order being their date order.
        // Without a last day every candidate is kept.
        if (!lastDay || key > *lastDay)
            keys.append(key);
    }
    return keys;
}

AnalyticsParameters AnalyticsDailyUsage::parameters() const
{
    QString top = u"none"_s;
    // 1500 seconds give "25". 1530 is no whole minute and 2400 is 40 minutes, not a common length,
    // so both give "other".
    if (topCompletedFocusSeconds)
        top = *topCompletedFocusSeconds < 1 || *topCompletedFocusSeconds % 60 != 0
            ? u"other"_s
            : lengthLabel(*topCompletedFocusSeconds / 60);
    // The break ratio is measured against focus time, not against both together: 1200 seconds of
    // break to 6000 of focus is 20 percent, so "20-30". A day with breaks but no focus gives
    // "50+".
    AnalyticsParameters parameters {
        { u"focus_min"_s, durationBucket(focusSeconds) },
        { u"break_min"_s, durationBucket(breakSeconds) },
        { u"break_ratio"_s, shareBucket(focusSeconds, breakSeconds) },
        { u"focus_sessions"_s, countBucket(focusSessions) },
        { u"break_sessions"_s, countBucket(breakSessions) },
        { u"focus_len"_s, lengthLabel(focusLengthMinutes) },
        { u"break_len"_s, lengthLabel(breakLengthMinutes) },
        { u"focus_len_top"_s, top },
        { u"projects_total"_s, projectCountBucket(projectsTotal) },
        { u"projects_active"_s, projectCountBucket(projectsActive) },
        { u"lofi"_s, flag(features.contains(AnalyticsDayFeature::lofi)) },
        { u"sounds"_s, flag(features.contains(AnalyticsDayFeature::sounds)) },
        { u"stats_opened"_s, flag(features.contains(AnalyticsDayFeature::statsOpened)) },
        { u"sound_kinds"_s, smallCountBucket(sounds.size()) },
        { u"sounds_min"_s, durationBucket(soundsSeconds) },
        { u"lofi_min"_s, durationBucket(lofiSeconds) },
        { u"lofi_tracks"_s, smallCountBucket(lofiTracks) },
        { u"sessions_with_project"_s, countBucket(sessionsWithProject) },
        { u"focus_stopped_early"_s, countBucket(focusStoppedEarly) },
        { u"adjusted"_s, flag(features.contains(AnalyticsDayFeature::adjusted)) },
        { u"restored"_s, flag(features.contains(AnalyticsDayFeature::restored)) },
        { u"exported"_s, flag(features.contains(AnalyticsDayFeature::exported)) },
        { u"imported"_s, flag(features.contains(AnalyticsDayFeature::imported)) },
        { u"whatsnew_opened"_s, flag(features.contains(AnalyticsDayFeature::whatsNewOpened)) },
    };
    // A sound that was not heard has no key at all, unlike the feature flags above, which are sent
    // as "0".
    for (AnalyticsSound sound : sounds)
        parameters.insert(u"snd_"_s + toString(sound), u"1"_s);
    const AnalyticsParameters settingsParameters = settings.parameters();
    // If a setting shares a key with one of the day's figures, the day's figure stays.
    for (auto it = settingsParameters.cbegin(); it != settingsParameters.cend(); ++it)
        if (!parameters.contains(it.key()))
            parameters.insert(it.key(), it.value());
    return parameters;
}

} // namespace Tavelune
