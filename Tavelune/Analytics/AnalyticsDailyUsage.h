#pragma once

#include "Tavelune/Analytics/AnalyticsSound.h"
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/Stats/TimerSession.h"
#include "Tavelune/Timer/Ports/AnalyticsDayFeature.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace Tavelune {

using AnalyticsParameters = QMap<QString, QString>;

// Where the program shows its icon, as sent.
enum class AnalyticsIconMode { menubar, dock, both };

QString toString(AnalyticsIconMode mode);

// The user's main settings when a summary is built.
struct AnalyticsSettingsState
{
    AnalyticsIconMode iconMode = AnalyticsIconMode::both;
    bool keepAwake = false;
    bool onTop = false;
    bool hidePanel = false;
    bool audioFollowsTimer = false;
    bool iCloudSync = false;
    bool launchAtLogin = false;
    bool globalHotkey = false;

    // The eight settings parameters; every one is always there.
    AnalyticsParameters parameters() const;
    bool operator==(const AnalyticsSettingsState &) const = default;
};

// One finished day's figures, as the "daily_usage" event carries them in bands.
struct AnalyticsDailyUsage
{
    qint64 focusSeconds = 0;
    qint64 breakSeconds = 0;
    qint64 focusSessions = 0;
    qint64 breakSessions = 0;
    qint64 focusLengthMinutes = 0;
    qint64 breakLengthMinutes = 0;
    std::optional<qint64> topCompletedFocusSeconds;
    qint64 projectsTotal = 0;
    qint64 projectsActive = 0;
    qint64 sessionsWithProject = 0;
    qint64 focusStoppedEarly = 0;
    QSet<AnalyticsDayFeature> features;
    QSet<AnalyticsSound> sounds;
    qint64 soundsSeconds = 0;
    qint64 lofiSeconds = 0;
    qint64 lofiTracks = 0;
    AnalyticsSettingsState settings;

    // What the day's own inputs are beside its sessions.
    struct Inputs
    {
        qint64 projectsTotal = 0;
        qint64 focusLengthMinutes = 0;
        qint64 breakLengthMinutes = 0;
        QSet<AnalyticsDayFeature> features;
        QSet<AnalyticsSound> sounds;
        qint64 soundsSeconds = 0;
        qint64 lofiSeconds = 0;
        qint64 lofiTracks = 0;
        AnalyticsSettingsState settings;
    };

    // The day's figures from the sessions that carry its key; others are ignored.
    static AnalyticsDailyUsage make(
        std::span<const TimerSession> sessions, const QString &dayKey, Inputs inputs);

    // The finished days after `lastDay` among the `max` days before today,
    // oldest first; none when today's key does not read.
    static QStringList pendingDayKeys(const std::optional<QString> &lastDay, const QString &today, int max,
        const Vodoziriru::Calendar &calendar);

    // The "daily_usage" parameters, without the common ones.
    AnalyticsParameters parameters() const;
    bool operator==(const AnalyticsDailyUsage &) const = default;
};

} // namespace Tavelune
