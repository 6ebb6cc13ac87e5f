/*
 * Holds the statistics database in memory and answers day queries from it. The constructor loads
 * the file, removes duplicate sessions, groups the rest by day and then moves sessions over from
 * the old settings record. m_file and m_byDay hold separate copies of the same sessions, so a
 * change has to reach both before noteDataChanged() tells listeners. Saving is a round trip:
 * saveWithReload() hands m_file to the store, and reloadIndexes() merges what was written back
 * into memory.
 */
#include "Tavelune/Stats/Stats.h"

#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Tavelune/Stats/StatsCalendar.h"

#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Tavelune {

namespace {

std::optional<Stats::Environment> &sharedEnvironment()
{
    static std::optional<Stats::Environment> environment;
    return environment;
}

// Without a settings record there is nothing to migrate.
Stats::SettingsBinding noSettings()
{
    return { [] { return LegacyStatsSettings { {}, true }; }, [](const LegacyStatsSettings &) {} };
}

} // namespace

void Stats::configureShared(Environment environment)
{
    sharedEnvironment() = std::move(environment);
}

// The environment is copied once, on the first call, so a later configureShared() has no effect.
// The instance is never deleted, so its destructor does not run at exit.
Stats &Stats::shared()
{
    static Stats *instance = [] {
        Environment environment = sharedEnvironment().value_or(Environment {});
        return new Stats(std::move(environment));
    }();
    return *instance;
}

Stats::Stats(Environment environment, QObject *parent)
    : Vodoziriru::ObservableObject(parent)
    , m_clock(std::move(environment.clock))
    , m_lastHeartbeatAt(StatsTime::distantPast())
{
    m_undoManager.setLevelsOfUndo(100);
    m_store = StatsStore::make(environment.directory, m_clock);
    m_file = m_store->load();
    m_running = m_store->readRunningSession();
    // Duplicates go before the grouping because m_byDay copies the sessions it is given. Virtual
    // calls made from here run the versions of Stats itself, even when a subclass is being built.
    dedupeSessionsAndSave();
    m_byDay = groupSessionsByDay(m_file.sessions);
    noteDataChanged();
    migrateLegacySessions(environment.settings.get ? environment.settings : noSettings());
}

Stats::~Stats()
{
    // Let the queued writes finish before the store goes away.
    (void)m_store->io()->sync([] {});
}

// The cache and the version change before anyone is told, since a listener may call dailyStats()
// from inside the announcement and would otherwise get the old figures.
void Stats::noteDataChanged()
{
    m_dailyCache.clear();
    ++m_dataVersion;
    sendObjectWillChange();
    Platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(didChangeNotification), this);
    emit statsDidChange();
}

void Stats::saveWithReload()
{
    // The callback may outlive the model; the guarded pointer turns it into a no-op then.
    QPointer<Stats> self(this);
    m_store->save(m_file, [self](const StatsFile &written) {
        if (self)
            self->reloadIndexes(written);
    });
}

void Stats::writeRunning()
{
    if (m_running)
        m_store->writeRunningSession(*m_running, m_store->runningPath());
}

DailyStats Stats::dailyStats(const QString &forDayKey)
{
    if (auto it = m_dailyCache.constFind(forDayKey); it != m_dailyCache.cend())
        return *it;
    const DailyStats figures = deriveDailyStats(m_byDay, forDayKey);
    m_dailyCache.insert(forDayKey, figures);
    return figures;
}

std::vector<TimerSession> Stats::sessions(const QDateTime &onDayOf, SessionType type) const
{
    std::vector<TimerSession> result;
    const auto it = m_byDay.constFind(StatsCalendar::dayKey(onDayOf));
    if (it == m_byDay.cend())
        return result;
    for (const TimerSession &s : *it)
        if (s.type == type && s.status != SessionStatus::cancelled)
            result.push_back(s);
    return result;
}

double Stats::activeSeconds(const QDateTime &onDayOf, SessionType type) const
{
    double total = 0;
    for (const TimerSession &s : sessions(onDayOf, type))
        total += double(s.activeDurationSec.value_or(0));
    return total;
}

bool Stats::contains(const TimerSession &session) const
{
    const auto it = m_byDay.constFind(session.localDateKey);
    if (it == m_byDay.cend())
        return false;
    return std::any_of(it->begin(), it->end(), [&](const TimerSession &s) { return s.id == session.id; });
}

// The later updatedAt wins and a tie keeps the stored copy, so inserting the same session twice
// changes and announces nothing. Only the list of the session's own day key is searched. Saving is
// left to the caller.
void Stats::insertOrReplace(const TimerSession &session)
{
    std::vector<TimerSession> &day = m_byDay[session.localDateKey];
    const auto found
        = std::find_if(day.begin(), day.end(), [&](const TimerSession &s) { return s.id == session.id; });
    if (found != day.end()) {
        if (!(session.updatedAt > found->updatedAt))
            return;
        const auto &sessions = std::as_const(m_file.sessions);
        const auto inFile = std::find_if(
            sessions.begin(), sessions.end(), [&](const TimerSession &s) { return s.id == session.id; });
        if (inFile != sessions.end())
            m_file.sessions[inFile - sessions.begin()] = session;
        *found = session;
    } else {
        m_file.sessions.push_back(session);
        day.push_back(session);
    }
    noteDataChanged();
}

void Stats::reloadIndexes(const StatsFile &merging)
{
    // Merging instead of assigning keeps edits made in memory while the write was under way; on
    // equal updatedAt the copy in memory wins.
    m_file = m_file.merged(merging);
    m_byDay = groupSessionsByDay(m_file.sessions);
    noteDataChanged();
    if (onDatabaseReloaded)
        onDatabaseReloaded();
    Platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(didMergeExternalNotification), this);
    emit statsDidMergeExternal();
}

void Stats::dedupeSessionsAndSave()
{
    auto unique = StatsFile::dedupeSessions(m_file.sessions);
    if (!unique)
        return;
    m_file.sessions = std::move(*unique);
    m_store->save(m_file);
}

std::vector<TimerSession> Stats::convertLegacySessions(const std::vector<LegacySession> &legacy)
{
    std::vector<TimerSession> result;
    result.reserve(legacy.size());
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    for (const LegacySession &l : legacy) {
        // Written as a negated range so that a NaN duration, for which both comparisons are false,
        // is skipped too.
        if (!(l.duration >= 0 && l.duration < 86400))
            continue;
        if (!l.date.isValid())
            continue;
        const QDateTime start = l.date.toUTC();
        // A duration of 1500.7 s puts the end 1,500,700 ms after the start, while
        // activeDurationSec below is cut to 1500.
        const QDateTime end = start.addMSecs(qint64(std::llround(l.duration * 1000.0)));
        TimerSession s;
        s.id = StatsFile::legacySessionId(l);
        s.type = l.type == LegacySessionType::break_ ? SessionType::break_ : SessionType::work;
        s.startedAt = start;
        s.endedAt = end;
        s.lastSeenAt = end;
        s.updatedAt = end;
        s.plannedDurationSec = 0;
        s.activeDurationSec = qint64(std::trunc(l.duration));
        s.status = SessionStatus::completed;
        s.localDateKey = StatsCalendar::dayKey(start);
        s.timezone = zone;
        s.legacy = true;
        result.push_back(std::move(s));
    }
    return result;
}

void Stats::migrateLegacySessions(const SettingsBinding &settings)
{
    LegacyStatsSettings record = settings.get();
    if (record.statsMigratedToFile)
        return;
    if (record.stats.empty()) {
        record.statsMigratedToFile = true;
        settings.set(record);
        return;
    }
    const bool backupWritten = m_store->writeLegacyBackup(record.stats);
    for (const TimerSession &s : convertLegacySessions(record.stats))
        insertOrReplace(s);
    // Insertion appends at the end, so the list is put in start order before the regrouping, which
    // keeps list order within each day.
    std::stable_sort(m_file.sessions.begin(), m_file.sessions.end(),
        [](const TimerSession &a, const TimerSession &b) { return a.startedAt < b.startedAt; });
    m_byDay = groupSessionsByDay(m_file.sessions);
    noteDataChanged();
    saveWithReload();
    (void)m_store->io()->sync([] {});
    bool writeSucceeded = false;
    (void)m_store->io()->sync([&] { writeSucceeded = m_store->lastDatabaseWriteSucceeded(); });
    // The old record is emptied only once both the backup and the database are written; otherwise
    // it stays and the next launch tries again.
    if (backupWritten && writeSucceeded) {
        // Two writes: should the program stop after the first, the next launch finds an empty list
        // and just sets the flag.
        record.stats.clear();
        settings.set(record);
        record.statsMigratedToFile = true;
        settings.set(record);
    }
}

} // namespace Tavelune
