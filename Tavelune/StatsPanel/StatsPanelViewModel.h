#pragma once

#include "Tavelune/Projects/FreeFlowSlot.h"
#include "Tavelune/StatsPanel/StatsDaySnapshot.h"
#include "Tavelune/StatsPanel/StatsDerivedCache.h"
#include "Tavelune/StatsPanel/StatsLedgerFilterOption.h"
#include "Tavelune/StatsPanel/StatsLiveSession.h"
#include "Tavelune/StatsPanel/StatsProjectChip.h"
#include "Tavelune/StatsPanel/StatsProjectFilterSelection.h"
#include "Tavelune/StatsPanel/StatsProjectFilterStore.h"
#include "Tavelune/StatsPanel/StatsTrendPeriodStore.h"
#include "Tavelune/Timer/Ports/StatsPanelViewModelPort.h"
#include "Vodoziriru/Flow/Cancellable.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class UserDefaults;
class SystemWakeMonitor;
} // namespace Platform

namespace Vodoziriru {
class Chron;
class RunLoopTimer;
} // namespace Vodoziriru

namespace Tavelune {

class ProjectsModel;
class Stats;
class StatsBlockVisibility;

// The one source of state of the statistics page: the selected day's snapshot,
// the days with sessions, the trend of the last 90 days and the running
// session's live row, all under the project filter, plus the ledger's hidden
// row kinds. It recomputes when the page is shown after a change, when the
// statistics or the projects change, when the day rolls over (midnight, a
// clock set, a time-zone change, a wake) and when the user picks a day or a
// filter; while the page is hidden it only remembers that it is stale. Derived
// figures come from a cache that a background pass fills for every filter
// chip after each refresh. Published properties are assigned only when their
// value changed. Main thread; the timer reaches it through its port.
class StatsPanelViewModel final : public Vodoziriru::ObservableObject,
                                  public StatsPanelViewModelPort,
                                  public StatsProjectFilterSelection
{
    Q_OBJECT
public:
    // What the model reads and how it runs; empty fields take the shared
    // models, the standard user defaults, the system clock and the global queue.
    struct Environment
    {
        Stats *stats = nullptr;
        ProjectsModel *projects = nullptr;
        StatsBlockVisibility *blocks = nullptr;
        Platform::UserDefaults *defaults = nullptr;
        std::function<QDateTime()> now;
        // Runs one warm-up pass away from the main thread.
        std::function<void(std::function<void()>)> background;
        // Listens for midnight, wake, time-zone changes and clock sets.
        bool observeDays = true;
        Vodoziriru::Chron *chron = nullptr;
        Platform::SystemWakeMonitor *wake = nullptr;
    };

    // Made on first use and installed as the timer's port; never released.
    static StatsPanelViewModel &shared();

    StatsPanelViewModel();
    explicit StatsPanelViewModel(Environment environment);
    ~StatsPanelViewModel() override;

    static constexpr int derivedWindowDays = statsTrendPeriodMaxDays();

    Vodoziriru::Published<StatsDaySnapshot> day { this };
    Vodoziriru::Published<std::vector<TrendPoint>> trend { this };
    Vodoziriru::Published<bool> hasAnyHistory { this, false };
    Vodoziriru::Published<bool> hasRunningSession { this, false };
    Vodoziriru::Published<std::optional<StatsLiveSession>> liveSession { this };
    Vodoziriru::Published<QSet<QString>> daysWithDataKeys { this };
    Vodoziriru::Published<std::optional<QString>> firstDayWithData { this };
    Vodoziriru::Published<QSet<StatsLedgerFilterOption>> hiddenLedgerOptions { this };

    StatsProjectFilterStore &filterStore() const override { return *m_filterStore; }
    StatsTrendPeriodStore &trendPeriodStore() const { return *m_trendPeriodStore; }
    const QString &selectedKey() const { return m_selectedKey; }
    QString todayKey() const;

    // --- for the page's views
    void selectDay(const QString &key);
    void selectFilter(const StatsProjectFilter &filter) override;
    void markDataChanged();
    bool isRunningSession(const QUuid &id) const;
    bool isLedgerOptionShown(StatsLedgerFilterOption option) const
    {
        return !hiddenLedgerOptions().contains(option);
    }
    // Stores the set again also when it did not change.
    void setLedgerOption(StatsLedgerFilterOption option, bool shown);

    static QList<StatsProjectChip> projectChips(
        const QList<StatsProject> &projects, const FreeFlowSlot &freeFlowSlot);
    QList<StatsProjectChip> chips(
        const QList<StatsProject> &projects, const FreeFlowSlot &slot) const override
    {
        return projectChips(projects, slot);
    }
    static QList<StatsProject> projectChoices(
        const TimerSession &session, const QList<StatsProject> &projects);
    static QString sessionMenuTitle(const std::optional<QUuid> &projectId);
    static bool ledgerShows(const TimerSession &session, const QSet<StatsLedgerFilterOption> &hidden);

    // --- from the main window and the timer
    void setPageVisible(bool visible) override;
    void refreshLiveSessionIfVisible();
    void refreshLiveSession() override { refreshLiveSessionIfVisible(); }
    // Coalesces every request within 1/60 s into one reload and refresh.
    void scheduleRebuild() override;
    // Runs a queued rebuild at once rather than at its deadline; nothing when none is queued.
    void runScheduledRebuild();
    // Marks the data stale when today's key moved since the last refresh.
    void checkDayRollover();

    bool isWarming() const { return m_warming; }
    // The model's clock.
    QDateTime now() const { return m_env.now(); }

Q_SIGNALS:
    // A day was picked: the text assistive technologies should announce.
    void daySelectedAnnouncement(const QString &text);

private:
    void reloadPendingData();
    void refresh();
    bool updateLiveSession();
    void autoSelectTrendPeriod(const QString &today);
    void installDayObservers();
    void projectsDidChange(const QList<StatsProject> &projects);
    void resetFilterIfProjectsHidden();
    StatsProjectFilter loadStoredFilter() const;
    static StatsProjectFilter sanitizedFilter(
        const StatsProjectFilter &filter, const QList<StatsProject> &projects);
    void saveFilter();
    QSet<StatsLedgerFilterOption> loadHiddenLedgerOptions() const;
    void saveHiddenLedgerOptions();
    static std::optional<qint64> daysBetween(const QString &from, const QString &to);

    // The cache's operations, each validating it first.
    const StatsDerived &derived(const StatsProjectFilter &filter);
    StatsDaySnapshot snapshot(const StatsProjectFilter &filter, const QString &dateKey);
    void warmDerivedCache();
    void finishWarmUp(
        const QHash<StatsProjectFilter, StatsDerived> &results, qint64 version, const QString &dayKey);
    void validateCache();
    StatsDerived computeOnMainThread(const StatsProjectFilter &filter) const;

    Environment m_env;
    std::unique_ptr<StatsProjectFilterStore> m_filterStore;
    std::unique_ptr<StatsTrendPeriodStore> m_trendPeriodStore;
    QStringList m_daysWithData;
    QString m_selectedKey;
    QString m_lastTodayKey;
    StatsDerivedCache m_derivedCache;
    bool m_warming = false;
    bool m_filterRebuildScheduled = false;
    std::optional<bool> m_projectsBlockHidden;
    std::shared_ptr<Vodoziriru::Flow::Cancellable> m_projectsBlockObserver;
    std::vector<QMetaObject::Connection> m_observers;
    QString m_dayBeginToken;
    std::unique_ptr<Vodoziriru::RunLoopTimer> m_clockSetObserver;
};

} // namespace Tavelune
