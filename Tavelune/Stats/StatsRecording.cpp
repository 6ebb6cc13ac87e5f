/*
 * Follows one session from start to end. While it runs it is held in m_running and rewritten to
 * the running file by heartbeats and plan changes; finishing moves it into the database and then
 * asks the store to drop the running file. At launch a session left over from an earlier run is
 * either handed back as a countdown to resume, staying in m_running, or closed with the time it
 * was last seen.
 */
#include "Tavelune/Stats/Stats.h"

#include "Tavelune/Stats/RecoveryVerdict.h"
#include "Tavelune/Stats/StatsCalendar.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QTimeZone>

namespace Tavelune {

namespace {

constexpr qint64 heartbeatIntervalSec = 30;
constexpr qint64 staleAfterSec = 28800;
constexpr qint64 minimumRestoreSec = 10;

// With 1500 seconds planned, 59 active seconds give cancelled, 900 shortened and 1500 completed. A
// reset is cancelled however long it ran.
SessionStatus closingStatus(qint64 activeSec, qint64 plannedSec, SessionStopReason reason)
{
    if (activeSec < 60 || reason == SessionStopReason::reset)
        return SessionStatus::cancelled;
    return std::max<qint64>(0, activeSec) < plannedSec ? SessionStatus::shortened : SessionStatus::completed;
}

// Whole seconds from `from` to `to`, truncated toward zero.
qint64 secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return (to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch()) / 1000;
}

QString typeText(const TimerSession &s)
{
    return s.type == SessionType::break_ ? QStringLiteral("break") : QStringLiteral("focus");
}

} // namespace

void Stats::beginSession(SessionType type, qint64 plannedSec)
{
    // A session already running wins; the new request is ignored.
    if (m_running)
        return;
    const QDateTime t = now();
    TimerSession s;
    s.id = QUuid::createUuid();
    s.type = type;
    s.startedAt = t;
    s.lastSeenAt = t;
    s.updatedAt = t;
    s.plannedDurationSec = plannedSec;
    s.status = SessionStatus::running;
    s.localDateKey = StatsCalendar::dayKey(t);
    s.timezone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    s.legacy = false;
    s.projectId = currentProjectProvider ? currentProjectProvider() : std::nullopt;
    m_running = std::move(s);
    // Counting from the start means the first unforced heartbeat is written no sooner than 30
    // seconds in.
    m_lastHeartbeatAt = t;
    writeRunning();
}

// Refreshes the last-seen time and active seconds, which are what recovery later relies on after
// an abrupt exit. Unforced calls within 30 seconds of the previous beat write nothing.
void Stats::heartbeat(qint64 activeSec, bool force)
{
    if (!m_running)
        return;
    const QDateTime t = now();
    if (!force && m_lastHeartbeatAt.msecsTo(t) < heartbeatIntervalSec * 1000)
        return;
    // Once the database holds this session, another write would bring back a running file for it,
    // so the running copy is dropped instead.
    if (contains(*m_running)) {
        m_running.reset();
        return;
    }
    m_lastHeartbeatAt = t;
    m_running->lastSeenAt = t;
    m_running->updatedAt = t;
    m_running->activeDurationSec = std::max<qint64>(0, activeSec);
    writeRunning();
}

void Stats::setRunningPlannedDuration(qint64 seconds)
{
    if (!m_running)
        return;
    // Only the plan and the update stamp move; lastSeenAt and the heartbeat timer stay as they
    // were.
    m_running->plannedDurationSec = seconds;
    m_running->updatedAt = now();
    writeRunning();
}

void Stats::finishRunningSession(qint64 activeSec, SessionStopReason stopReason)
{
    if (!m_running)
        return;
    const QDateTime t = now();
    TimerSession s = std::move(*m_running);
    s.endedAt = t;
    s.lastSeenAt = t;
    s.updatedAt = t;
    s.activeDurationSec = std::max<qint64>(0, activeSec);
    s.stopReason = stopReason;
    s.status = closingStatus(activeSec, s.plannedDurationSec, stopReason);
    // The moved-from session is cleared before the finished one is inserted, so nothing below
    // still sees it as running.
    m_running.reset();
    m_lastFinishedSessionId = s.id;
    insertOrReplace(s);
    noteDataChanged();
    saveWithReload();
    // Comes after the save because the store removes the file only if the database write
    // succeeded.
    m_store->removeRunningFileIfWriteSucceeded();
}

// Works through the checks in order, and the first that fails closes the session, so the logged
// verdict names that check alone. A returned countdown leaves m_running set.
std::optional<Stats::RecoveredCountdown> Stats::recoverAbandonedSession(
    bool restoreWanted, bool firstRun, const QDateTime &now)
{
    // One attempt per object: the flag is set even when there is no session to recover.
    if (m_abandonedRecoveryDone)
        return std::nullopt;
    m_abandonedRecoveryDone = true;
    if (!m_running)
        return std::nullopt;
    const TimerSession r = *m_running;
    const QString found = QStringLiteral("found running.json type=%1 \u2192 ").arg(typeText(r));

    // The database already has this session, so closing it again could overwrite the stored copy.
    // Only the file is discarded.
    if (contains(r)) {
        m_running.reset();
        m_store->discardRunningFile();
        DiagLog::shared().log(
            QStringLiteral("restore"), found + QStringLiteral("dropped, already in database"));
        return std::nullopt;
    }
    auto close = [&](const RecoveryVerdict &verdict) {
        closeAbandonedSession(r, now);
        DiagLog::shared().log(QStringLiteral("restore"),
            found + QStringLiteral("closed as app_closed (%1)").arg(verdict.text()));
        return std::nullopt;
    };
    using Kind = RecoveryVerdict::Kind;
    if (!restoreWanted)
        return close({ Kind::toggleOff });
    if (firstRun)
        return close({ Kind::firstRun });

    const qint64 startMs = r.startedAt.isValid() ? r.startedAt.toMSecsSinceEpoch() : 0;
    // The casts to quint64 reject negative durations with the same comparison: -1 becomes a huge
    // number, well above 86400.
    const bool sane = quint64(r.plannedDurationSec) <= 86400
        && (!r.activeDurationSec || quint64(*r.activeDurationSec) <= 86400) && r.startedAt.isValid()
        && startMs > 946684800LL * 1000 && startMs < 4102444800LL * 1000 && r.localDateKey.size() == 10
        && r.hasPlausibleDateKey();
    if (!sane)
        return close({ Kind::insaneRecord });

    const qint64 gapMs = r.lastSeenAt.msecsTo(now);
    // A last-seen time later than now is treated like a stale one; a gap of exactly 28800 seconds
    // is already stale.
    if (gapMs < 0 || gapMs >= staleAfterSec * 1000)
        return close({ Kind::stale, gapMs / 1000 });

    const qint64 elapsed = secondsBetween(r.startedAt, r.lastSeenAt);
    // Takes the smaller of wall time and recorded active time, so pauses are not counted. Started
    // 10:00, last seen 10:20, active 900: used is 900, and a plan of 1500 leaves 600. Without a
    // recorded active time the wall time stands.
    qint64 used = r.activeDurationSec
        ? std::clamp<qint64>(elapsed, 0, std::max<qint64>(0, *r.activeDurationSec))
        : elapsed;
    used = std::max<qint64>(used, 0);
    const qint64 remaining = r.plannedDurationSec - used;
    if (remaining < minimumRestoreSec)
        return close({ Kind::remaining, remaining });

    DiagLog::shared().log(
        QStringLiteral("restore"), found + QStringLiteral("restore %1s remaining").arg(remaining));
    return RecoveredCountdown { r.type, r.plannedDurationSec, used };
}

// Ends the session at its last-seen time rather than at launch, so the time the app was closed is
// not counted. The status follows the same limits as a normal finish: under 60 seconds cancelled,
// under the plan shortened, otherwise completed.
void Stats::closeAbandonedSession(const TimerSession &session, const QDateTime &now)
{
    TimerSession s = session;
    const qint64 elapsed = secondsBetween(s.startedAt, s.lastSeenAt);
    const qint64 a = s.activeDurationSec
        ? std::clamp<qint64>(elapsed, 0, std::max<qint64>(0, *s.activeDurationSec))
        : elapsed;
    s.endedAt = s.lastSeenAt;
    s.updatedAt = StatsTime::bumped(s.updatedAt, now);
    s.activeDurationSec = std::max<qint64>(a, 0);
    s.stopReason = SessionStopReason::appClosed;
    if (a < 60)
        s.status = SessionStatus::cancelled;
    else if (std::max<qint64>(a, 0) < s.plannedDurationSec)
        s.status = SessionStatus::shortened;
    else
        s.status = SessionStatus::completed;
    m_running.reset();
    insertOrReplace(s);
    noteDataChanged();
    saveWithReload();
    m_store->removeRunningFileIfWriteSucceeded();
}

} // namespace Tavelune
