#pragma once

#include "Tavelune/Stats/DailyStats.h"
#include "Tavelune/Stats/StatsFile.h"
#include "Tavelune/Stats/StatsMergeSummary.h"
#include "Tavelune/Stats/StatsRestoreSummary.h"
#include "Tavelune/Stats/StatsStore.h"
#include "Tavelune/Stats/UndoManager.h"
#include "Vodoziriru/Flow/ObservableObject.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace Tavelune {

// The statistics model: the whole database in memory, indexed by day, the
// running session, and the undo manager of all statistics and project edits.
// Lives on the main thread and takes no locks; every change empties the daily
// cache, bumps dataVersion, announces itself synchronously and hands a copy of
// the database to the store, which merges and writes it on its own queue.
class Stats : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    static constexpr auto didChangeNotification = "Tavelune.StatsDidChange";
    static constexpr auto didMergeExternalNotification = "Tavelune.StatsDidMergeExternal";

    // Read and write access to the legacy fields of the settings record.
    struct SettingsBinding
    {
        std::function<LegacyStatsSettings()> get;
        std::function<void(const LegacyStatsSettings &)> set;
    };

    // Where the model keeps its files and how it reads time and settings; the
    // shared instance uses the defaults unless configureShared() ran first.
    struct Environment
    {
        std::optional<QString> directory;
        StatsStore::Clock clock = StatsStore::Clock::system();
        SettingsBinding settings;
    };

    // A countdown to bring back paused after a launch.
    struct RecoveredCountdown
    {
        SessionType type;
        qint64 plannedSec = 0;
        qint64 elapsedSec = 0;
        friend bool operator==(const RecoveredCountdown &, const RecoveredCountdown &) = default;
    };

    static Stats &shared();
    // Must run before the first use of shared().
    static void configureShared(Environment environment);

    explicit Stats(Environment environment, QObject *parent = nullptr);
    ~Stats() override;

    StatsStore &store() const { return *m_store; }
    // The model's clock: edits made on its behalf stamp with this time.
    QDateTime now() const { return m_clock.now(); }
    const StatsFile &file() const { return m_file; }
    const SessionsByDay &byDay() const { return m_byDay; }
    const std::optional<TimerSession> &running() const { return m_running; }
    qint64 dataVersion() const { return m_dataVersion; }
    UndoManager &undoManager() { return m_undoManager; }
    const std::optional<QUuid> &lastFinishedSessionId() const { return m_lastFinishedSessionId; }

    std::function<std::optional<QUuid>()> currentProjectProvider;
    std::function<void()> onDatabaseReloaded;

    // --- indexes and queries
    virtual bool isRunning() const { return m_running.has_value(); }
    DailyStats dailyStats(const QString &forDayKey);
    std::vector<TimerSession> sessions(const QDateTime &onDayOf, SessionType type) const;
    double activeSeconds(const QDateTime &onDayOf, SessionType type) const;
    virtual bool contains(const TimerSession &session) const;
    virtual void insertOrReplace(const TimerSession &session);
    virtual void reloadIndexes(const StatsFile &merging);
    virtual void dedupeSessionsAndSave();
    static std::vector<TimerSession> convertLegacySessions(const std::vector<LegacySession> &sessions);
    void migrateLegacySessions(const SettingsBinding &settings);
    void noteDataChanged();

    // --- recording the running session
    void beginSession(SessionType type, qint64 plannedSec);
    void beginRunningSession(SessionType type, qint64 plannedSec) { beginSession(type, plannedSec); }
    void heartbeat(qint64 activeSec, bool force);
    void setRunningPlannedDuration(qint64 seconds);
    void finishRunningSession(qint64 activeSec, SessionStopReason stopReason);

    // --- launch recovery of a session left in the running file (once per process)
    std::optional<RecoveredCountdown> recoverAbandonedSession(
        bool restoreWanted, bool firstRun, const QDateTime &now);
    void closeAbandonedSession(const TimerSession &session, const QDateTime &now);

    // --- deleting, re-tagging and putting back
    std::optional<QDateTime> deleteSessions(const QSet<QUuid> &ids);
    std::optional<QDateTime> deleteSession(const QUuid &id);
    void deleteLastTodaySession(SessionType type);
    void deleteTodaySessions(SessionType type);
    bool restoreDeletedSession(const TimerSession &session);
    void upsertProjects(const std::vector<StatsProject> &projects);
    std::optional<QDateTime> deleteProject(const QUuid &id);
    std::optional<qint64> restoreDeletedProject(const StatsProject &project, const QSet<QUuid> &sessionIds);
    bool assignSession(const QUuid &id, const std::optional<QUuid> &toProject);
    void detachSessions(const QUuid &fromProject);
    void replaceInDayIndex(const TimerSession &session);

    // --- merging and restoring other databases
    StatsMergeSummary mergeExternal(const StatsFile &external, const QString &source);
    StatsRestoreSummary restore(const StatsFile &from, const QString &source);
    static StatsMergeSummary mergeSummary(const StatsFile &before, const StatsFile &after);
    static QString signedCount(qint64 value);

Q_SIGNALS:
    void statsDidChange();
    void statsDidMergeExternal();

private:
    void saveWithReload();
    void writeRunning();
    void applyMerged(StatsFile merged);

    StatsStore::Clock m_clock;
    std::shared_ptr<StatsStore> m_store;
    StatsFile m_file;
    std::optional<TimerSession> m_running;
    QDateTime m_lastHeartbeatAt;
    bool m_abandonedRecoveryDone = false;
    SessionsByDay m_byDay;
    QHash<QString, DailyStats> m_dailyCache;
    qint64 m_dataVersion = 0;
    UndoManager m_undoManager;
    std::optional<QUuid> m_lastFinishedSessionId;
};

} // namespace Tavelune
