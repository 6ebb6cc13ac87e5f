#include "Tavelune/Stats/Stats.h"

#include <algorithm>

namespace Tavelune {

std::optional<QDateTime> Stats::deleteSessions(const QSet<QUuid> &ids)
{
    if (ids.isEmpty())
        return std::nullopt;
    const QDateTime stamp = StatsTime::truncatedToSecond(now());
    QSet<QString> days;
    for (const TimerSession &s : m_file.sessions)
        if (ids.contains(s.id))
            days.insert(s.localDateKey);
    std::erase_if(m_file.sessions, [&](const TimerSession &s) { return ids.contains(s.id); });
    for (const QString &key : std::as_const(days)) {
        auto it = m_byDay.find(key);
        if (it == m_byDay.end())
            continue;
        std::erase_if(*it, [&](const TimerSession &s) { return ids.contains(s.id); });
        if (it->empty())
            m_byDay.erase(it);
    }
    for (const QUuid &id : ids)
        m_file.tombstones.push_back({id, stamp});
    noteDataChanged();
    saveWithReload();
    return stamp;
}

std::optional<QDateTime> Stats::deleteSession(const QUuid &id)
{
    const bool recorded
        = std::any_of(m_file.sessions.begin(), m_file.sessions.end(), [&](const TimerSession &s) { return s.id == id; });
    if (!recorded)
        return std::nullopt;
    return deleteSessions({id});
}

void Stats::deleteLastTodaySession(SessionType type)
{
    std::vector<TimerSession> today = sessions(now(), type);
    std::stable_sort(today.begin(), today.end(),
                     [](const TimerSession &a, const TimerSession &b) { return a.startedAt < b.startedAt; });
    if (!today.empty())
        deleteSessions({today.back().id});
}

void Stats::deleteTodaySessions(SessionType type)
{
    QSet<QUuid> ids;
    for (const TimerSession &s : sessions(now(), type))
        ids.insert(s.id);
    if (!ids.isEmpty())
        deleteSessions(ids);
}

bool Stats::restoreDeletedSession(const TimerSession &session)
{
    auto sameId = [&](const auto &record) { return record.id == session.id; };
    if (std::any_of(m_file.sessions.begin(), m_file.sessions.end(), sameId)
        || std::any_of(m_file.tombstones.begin(), m_file.tombstones.end(), sameId))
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
    for (const StatsProject &p : projects) {
        auto it = std::find_if(m_file.projects.begin(), m_file.projects.end(),
                               [&](const StatsProject &q) { return q.id == p.id; });
        if (it != m_file.projects.end())
            *it = p;
        else
            m_file.projects.push_back(p);
    }
    noteDataChanged();
    saveWithReload();
}

std::optional<QDateTime> Stats::deleteProject(const QUuid &id)
{
    auto sameId = [&](const StatsProject &p) { return p.id == id; };
    if (std::none_of(m_file.projects.begin(), m_file.projects.end(), sameId))
        return std::nullopt;
    std::erase_if(m_file.projects, sameId);
    const QDateTime stamp = StatsTime::truncatedToSecond(now());
    m_file.tombstones.push_back({id, stamp});
    detachSessions(id);
    noteDataChanged();
    saveWithReload();
    return stamp;
}

void Stats::detachSessions(const QUuid &fromProject)
{
    const QDateTime t = now();
    for (TimerSession &s : m_file.sessions) {
        if (s.projectId != fromProject)
            continue;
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

std::optional<qint64> Stats::restoreDeletedProject(const StatsProject &project, const QSet<QUuid> &sessionIds)
{
    auto sameId = [&](const auto &record) { return record.id == project.id; };
    if (std::any_of(m_file.projects.begin(), m_file.projects.end(), sameId)
        || std::any_of(m_file.tombstones.begin(), m_file.tombstones.end(), sameId))
        return std::nullopt;
    m_file.projects.push_back(project);
    const QDateTime t = now();
    qint64 count = 0;
    for (TimerSession &s : m_file.sessions) {
        if (!sessionIds.contains(s.id) || s.projectId)
            continue;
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
    if (m_running && m_running->id == id) {
        m_running->projectId = toProject;
        m_running->updatedAt = StatsTime::bumped(m_running->updatedAt, t);
        writeRunning();
        return true;
    }
    auto it = std::find_if(m_file.sessions.begin(), m_file.sessions.end(),
                           [&](const TimerSession &s) { return s.id == id; });
    if (it == m_file.sessions.end())
        return false;
    it->projectId = toProject;
    it->updatedAt = StatsTime::bumped(it->updatedAt, t);
    replaceInDayIndex(*it);
    noteDataChanged();
    saveWithReload();
    return true;
}

void Stats::replaceInDayIndex(const TimerSession &session)
{
    auto day = m_byDay.find(session.localDateKey);
    if (day == m_byDay.end())
        return;
    auto it = std::find_if(day->begin(), day->end(), [&](const TimerSession &s) { return s.id == session.id; });
    if (it != day->end())
        *it = session;
}

} // namespace Tavelune
