/*
 * Deletes, restores and re-tags sessions and projects in the in-memory database. An edit of
 * recorded data changes m_file, repeats the change in m_byDay where sessions are touched, and ends
 * with noteDataChanged() and saveWithReload(). A deletion leaves a tombstone, because a merge
 * could otherwise bring the record back from another copy of the database.
 */
#include "Tavelune/Stats/Stats.h"

#include <algorithm>

namespace Tavelune {

std::optional<QDateTime> Stats::deleteSessions(const QSet<QUuid> &ids)
{
    if (ids.isEmpty())
        return std::nullopt;
    // Cut to whole seconds because the file stores dates that way, so the returned stamp equals
    // the one read back later.
    const QDateTime stamp = StatsTime::truncatedToSecond(now());
    // The day keys are collected before the removal, since afterwards the sessions that carry them
    // are gone.
    QSet<QString> days;
    for (const TimerSession &s : std::as_const(m_file.sessions))
        if (ids.contains(s.id))
            days.insert(s.localDateKey);
    m_file.sessions.removeIf([&](const TimerSession &s) { return ids.contains(s.id); });
    for (const QString &key : std::as_const(days)) {
        auto it = m_byDay.find(key);
        if (it == m_byDay.end())
            continue;
        std::erase_if(*it, [&](const TimerSession &s) { return ids.contains(s.id); });
        if (it->empty())
            m_byDay.erase(it);
    }
    // Identifiers that matched no session get a tombstone too; deleteSession() filters those out
    // beforehand.
    for (const QUuid &id : ids)
        m_file.tombstones.push_back({ id, stamp });
    noteDataChanged();
    saveWithReload();
    return stamp;
}

std::optional<QDateTime> Stats::deleteSession(const QUuid &id)
{
    const auto &sessions = std::as_const(m_file.sessions);
    const bool recorded
        = std::any_of(sessions.begin(), sessions.end(), [&](const TimerSession &s) { return s.id == id; });
    if (!recorded)
        return std::nullopt;
    return deleteSessions({ id });
}

void Stats::deleteLastTodaySession(SessionType type)
{
    std::vector<TimerSession> today = sessions(now(), type);
    // A day's sessions come in list order, which need not be start order; sessions() has already
    // left out cancelled ones.
    std::stable_sort(today.begin(), today.end(),
        [](const TimerSession &a, const TimerSession &b) { return a.startedAt < b.startedAt; });
    if (!today.empty())
        deleteSessions({ today.back().id });
}

void Stats::deleteTodaySessions(SessionType type)
{
    QSet<QUuid> ids;
    for (const TimerSession &s : sessions(now(), type))
        ids.insert(s.id);
    if (!ids.isEmpty())
        deleteSessions(ids);
}

// Refuses an identifier that is present or tombstoned: the next merge would remove a tombstoned
// session again, so it has to come back under a new identifier.
bool Stats::restoreDeletedSession(const TimerSession &session)
{
    auto sameId = [&](const auto &record) { return record.id == session.id; };
    const StatsFile &f = m_file;
    if (std::any_of(f.sessions.begin(), f.sessions.end(), sameId)
        || std::any_of(f.tombstones.begin(), f.tombstones.end(), sameId))
        return false;
    m_file.sessions.push_back(session);
    m_byDay[session.localDateKey].push_back(session);
    noteDataChanged();
    saveWithReload();
    return true;
}

void Stats::upsertProjects(const std::vector<StatsProject> &projects)
{
    if (projects.empty())
        return;
    // Replaces what is stored without comparing updatedAt; when the argument repeats an
    // identifier, the last entry stays.
    for (const StatsProject &p : projects) {
        const auto &projects = std::as_const(m_file.projects);
        const auto it = std::find_if(
            projects.begin(), projects.end(), [&](const StatsProject &q) { return q.id == p.id; });
        if (it != projects.end())
            m_file.projects[it - projects.begin()] = p;
        else
            m_file.projects.push_back(p);
    }
    noteDataChanged();
    saveWithReload();
}

std::optional<QDateTime> Stats::deleteProject(const QUuid &id)
{
    auto sameId = [&](const StatsProject &p) { return p.id == id; };
    if (std::none_of(m_file.projects.cbegin(), m_file.projects.cend(), sameId))
        return std::nullopt;
    m_file.projects.removeIf(sameId);
    const QDateTime stamp = StatsTime::truncatedToSecond(now());
    m_file.tombstones.push_back({ id, stamp });
    detachSessions(id);
    noteDataChanged();
    saveWithReload();
    return stamp;
}

// Neither announces nor saves the database; deleteProject() does both afterwards. updatedAt moves
// along with the link because merges keep the later copy.
void Stats::detachSessions(const QUuid &fromProject)
{
    const QDateTime t = now();
    // Read through a const view so that the implicitly shared list is copied only if a session
    // really changes.
    for (qsizetype i = 0; i < m_file.sessions.size(); ++i) {
        if (std::as_const(m_file.sessions)[i].projectId != fromProject)
            continue;
        TimerSession &s = m_file.sessions[i];
        s.projectId.reset();
        s.updatedAt = StatsTime::bumped(s.updatedAt, t);
        replaceInDayIndex(s);
    }
    if (m_running && m_running->projectId == fromProject) {
        m_running->projectId.reset();
        m_running->updatedAt = StatsTime::bumped(m_running->updatedAt, t);
        writeRunning();
    }
}

// Returns how many sessions were linked again, the running one included, or nothing when the
// project is refused. Of three identifiers, one since given another project is left alone, and the
// count is 2.
std::optional<qint64> Stats::restoreDeletedProject(const StatsProject &project, const QSet<QUuid> &sessionIds)
{
    auto sameId = [&](const auto &record) { return record.id == project.id; };
    if (std::any_of(m_file.projects.cbegin(), m_file.projects.cend(), sameId)
        || std::any_of(m_file.tombstones.cbegin(), m_file.tombstones.cend(), sameId))
        return std::nullopt;
    m_file.projects.push_back(project);
    const QDateTime t = now();
    qint64 count = 0;
    for (qsizetype i = 0; i < m_file.sessions.size(); ++i) {
        const TimerSession &candidate = std::as_const(m_file.sessions)[i];
        if (!sessionIds.contains(candidate.id) || candidate.projectId)
            continue;
        // This access may copy the shared list, so candidate is not used from here on.
        TimerSession &s = m_file.sessions[i];
        s.projectId = project.id;
        s.updatedAt = StatsTime::bumped(s.updatedAt, t);
        replaceInDayIndex(s);
        ++count;
    }
    if (m_running && sessionIds.contains(m_running->id) && !m_running->projectId) {
        m_running->projectId = project.id;
        m_running->updatedAt = StatsTime::bumped(m_running->updatedAt, t);
        writeRunning();
        ++count;
    }
    noteDataChanged();
    saveWithReload();
    return count;
}

bool Stats::assignSession(const QUuid &id, const std::optional<QUuid> &toProject)
{
    const QDateTime t = now();
    // The running session is kept outside m_file, so only its own file is written and the day
    // index stays as it is.
    if (m_running && m_running->id == id) {
        m_running->projectId = toProject;
        m_running->updatedAt = StatsTime::bumped(m_running->updatedAt, t);
        writeRunning();
        return true;
    }
    const auto &sessions = std::as_const(m_file.sessions);
    const auto found
        = std::find_if(sessions.begin(), sessions.end(), [&](const TimerSession &s) { return s.id == id; });
    if (found == sessions.end())
        return false;
    auto it = m_file.sessions.begin() + (found - sessions.begin());
    it->projectId = toProject;
    it->updatedAt = StatsTime::bumped(it->updatedAt, t);
    replaceInDayIndex(*it);
    noteDataChanged();
    saveWithReload();
    return true;
}

// Finds the old copy by day key and identifier, so localDateKey must not have changed; a session
// that is not indexed is ignored, not added.
void Stats::replaceInDayIndex(const TimerSession &session)
{
    auto day = m_byDay.find(session.localDateKey);
    if (day == m_byDay.end())
        return;
    auto it
        = std::find_if(day->begin(), day->end(), [&](const TimerSession &s) { return s.id == session.id; });
    if (it != day->end())
        *it = session;
}

} // namespace Tavelune
