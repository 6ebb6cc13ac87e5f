#pragma once

#include "Tavelune/Analytics/AnalyticsDailyUsage.h"
#include "Tavelune/Analytics/AnalyticsDayRecorder.h"
#include "Tavelune/Analytics/OptInAnalyticsService.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/Ports/AnalyticsAppWiring.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Tavelune {

// Connects the program to usage analytics: starts the service with the user's
// choice and follows the switch; once launched, feeds the day recorder from
// the sounds, the statistics page, the music player, the What's New window,
// sleep, wake and quit; and hands the service one summary per finished day.
// Stays unstarted under the test harness. Main thread.
class UsageAnalyticsWiring final : public QObject, public AnalyticsAppWiring
{
    Q_OBJECT
public:
    static constexpr auto lastDayKey = "analytics.dailyUsage.lastDay";
    static constexpr auto disclosureSeenKey = "analytics.disclosureCardSeen";

    // What the wiring reads of its neighbours; empty members read the real ones.
    struct Environment
    {
        std::function<QDateTime()> now;
        std::function<bool()> isTestRun;
        std::function<ConfigFile()> settings;
        std::function<std::shared_ptr<Vodoziriru::Flow::Signal<ConfigFile>>()> settingsSignal;
        std::function<std::vector<TimerSession>(const QString &day)> sessionsOfDay;
        std::function<qint64()> unarchivedProjects;
        std::function<bool()> launchAtLogin;
        std::function<bool()> globalHotkey;
        std::function<bool()> iCloudSync;
        std::function<void(UsageAnalyticsWiring &)> installObservers;
    };

    UsageAnalyticsWiring(
        OptInAnalyticsService &service, Platform::UserDefaults &defaults, Environment environment);
    UsageAnalyticsWiring(OptInAnalyticsService &service, Platform::UserDefaults &defaults);

    void start() override;
    void startUsageObservers() override;
    void sendDailyUsageIfDue(const QDateTime &now) override;
    bool noteFeature(AnalyticsDayFeature feature, const QDateTime &at) override;

    AnalyticsDayRecorder &recorder();
    AnalyticsSettingsState currentSettingsState() const;
    AnalyticsDailyUsage dailyUsage(const QString &day);

    // The observers of the running program: sound, pages, music, windows,
    // sleep, wake, quit and the start of each day.
    static void installAppObservers(UsageAnalyticsWiring &wiring);

private:
    void note(AnalyticsDayFeature feature);
    void recordSoundsUsage();
    void recordLofiUsage();
    void scheduleLofiUsage();

    OptInAnalyticsService &m_service;
    Platform::UserDefaults &m_defaults;
    Environment m_environment;
    std::shared_ptr<Vodoziriru::Flow::Signal<bool>> m_consentSignal;
    std::vector<std::shared_ptr<void>> m_cancellables;
    bool m_usageObserversStarted = false;
    std::optional<AnalyticsDayRecorder> m_recorder;
    int m_soundInputsSeen = 0; // bit per sound input that has delivered its first value
    bool m_lofiScheduled = false;
    QString m_dayToken; // the day-start schedule; it holds the wiring weakly
};

} // namespace Tavelune
