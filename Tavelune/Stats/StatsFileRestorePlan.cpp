/*
 * Works out what to take from a backup without changing either file. Projects are planned before
 * sessions, because a session may be relinked only to a project that is live or planned. A deleted
 * record comes back under the identifier resurrectionId() finds, as merging would remove it under
 * its old one; records whose chain is too long are skipped and counted.
 */
#include "Tavelune/Stats/StatsFile.h"

#include "Tavelune/Stats/StatsTime.h"

#include <QSet>

namespace Tavelune {

StatsFile::RestorePlan StatsFile::makeRestorePlan(const StatsFile &backup, const QDateTime &now) const
{
    // Deletions on both sides count, so a record deleted in either file gets a new identifier.
    const TombstoneIndex index = tombstoneIndex(tombstones + backup.tombstones);

    QSet<QUuid> liveProjects;
    liveProjects.reserve(qsizetype(projects.size()));
    for (const auto &p : projects)
        liveProjects.insert(p.id);

    RestorePlan plan;
    QList<StatsProject> plannedProjects;
    QList<TimerSession> plannedSessions;
    std::vector<RestoreRemap> sessionRemaps;

    for (const StatsProject &p : backup.projects) {
        const auto r = resurrectionId(p.id, index);
        if (!r) {
            ++plan.skipped;
        } else if (r->hops == 0) {
            plannedProjects.push_back(p);
        } else if (!liveProjects.contains(r->id)) {
            // A project already live under its new identifier is left alone, so restoring the same
            // backup twice makes no second copy.
            StatsProject copy = p;
            copy.id = r->id;
            copy.updatedAt = now;
            plannedProjects.push_back(std::move(copy));
            ++plan.resurrectedProjects;
            plan.maxHops = std::max(plan.maxHops, r->hops);
            plan.remaps.push_back({ p.id, r->id, r->hops, QStringLiteral("project") });
        }
    }

    QHash<QUuid, const TimerSession *> liveSessions;
    liveSessions.reserve(qsizetype(sessions.size()));
    for (const auto &s : sessions) {
        auto it = liveSessions.find(s.id);
        // Of several live copies the latest by `updatedAt` stands, the first one on a tie.
        if (it == liveSessions.end())
            liveSessions.insert(s.id, &s);
        else if (s.updatedAt > (*it)->updatedAt)
            *it = &s;
    }
    QSet<QUuid> knownProjectIds = liveProjects;
    for (const auto &p : plannedProjects)
        knownProjectIds.insert(p.id);

    auto relink = [&](const TimerSession &v, const QUuid &target) {
        TimerSession copy = v;
        copy.projectId = target;
        // merged() replaces a record only for a strictly later `updatedAt`, so the new link needs
        // a new time.
        copy.updatedAt = StatsTime::bumped(v.updatedAt, now);
        plannedSessions.push_back(std::move(copy));
        ++plan.relinkedSessions;
    };

    for (const TimerSession &s : backup.sessions) {
        const auto r = resurrectionId(s.id, index);
        if (!r) {
            ++plan.skipped;
            continue;
        }
        // Empty both for a session without a project and for a project whose chain is too long.
        const auto pr = s.projectId ? resurrectionId(*s.projectId, index) : std::nullopt;
        std::optional<QUuid> relinkTarget;
        if (pr && pr->hops >= 1 && knownProjectIds.contains(pr->id))
            relinkTarget = pr->id;

        if (r->hops == 0) {
            if (!relinkTarget) {
                plannedSessions.push_back(s);
                continue;
            }
            // A live copy without a project is the one relinked, so its other fields survive; if
            // it has a project, no relink is made and the backup's record goes in as it is.
            const auto live = liveSessions.constFind(s.id);
            if (live == liveSessions.cend())
                relink(s, *relinkTarget);
            else if (!(*live)->projectId)
                relink(**live, *relinkTarget);
            else
                plannedSessions.push_back(s);
            continue;
        }

        const auto live = liveSessions.constFind(r->id);
        if (live != liveSessions.cend()) {
            // Already back under its new identifier: at most its missing project link is added.
            if (!(*live)->projectId && relinkTarget)
                relink(**live, *relinkTarget);
            continue;
        }
        TimerSession copy = s;
        copy.id = r->id;
        copy.updatedAt = now;
        // A project that is not deleted keeps its link; a deleted one gives its new identifier if
        // that is live or planned, and no link otherwise.
        if (!pr)
            copy.projectId = std::nullopt;
        else if (pr->hops == 0)
            copy.projectId = pr->id;
        else
            copy.projectId = relinkTarget;
        plannedSessions.push_back(std::move(copy));
        ++plan.resurrectedSessions;
        plan.maxHops = std::max(plan.maxHops, r->hops);
        sessionRemaps.push_back({ s.id, r->id, r->hops, QStringLiteral("session") });
    }

    plan.remaps.insert(plan.remaps.end(), sessionRemaps.begin(), sessionRemaps.end());
    plan.backup.schemaVersion = backup.schemaVersion;
    plan.backup.sessions = std::move(plannedSessions);
    plan.backup.projects = std::move(plannedProjects);
    plan.backup.tombstones = backup.tombstones;
    plan.backup.droppedRecords = 0;
    return plan;
}

} // namespace Tavelune
