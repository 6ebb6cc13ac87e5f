/*
 * Deletes projects and sessions, moves sessions between projects, and holds the steps that reverse
 * this. A deletion copies the record first, then combines the old identifier with the deletion
 * time into the one an undo will use, because a deleted identifier stays marked by a tombstone.
 * Later steps that still know an old identifier follow the tombstones to its present one. Every
 * reversal registers the next step itself, so undo and redo can alternate, each deletion working
 * on the latest identifier.
 */
#include "Tavelune/Projects/ProjectsModel.h"

#include "LogTags/DebugLog.h"
#include "Tavelune/Stats/StatsTime.h"

#include <algorithm>

namespace Tavelune {

void ProjectsModel::deleteProject(const QUuid &id)
{
    const double started = DebugKit::DebugLog::now();
    const StatsFile &file = m_stats.file();
    const auto found = std::find_if(
        file.projects.cbegin(), file.projects.cend(), [&](const StatsProject &p) { return p.id == id; });
    if (found == file.projects.cend())
        return;
    // A copy is needed because the iterator points into the file's own list, which the deletion
    // below changes.
    const StatsProject deleted = *found;
    QSet<QUuid> sessionIds;
    for (const TimerSession &s : file.sessions)
        if (s.projectId == id)
            sessionIds.insert(s.id);
    // The running session is not among the file's sessions, so it is added separately and gets its
    // project back on undo too.
    if (m_stats.running() && m_stats.running()->projectId == id)
        sessionIds.insert(m_stats.running()->id);
    // Has to be read before the reload, which clears a current project that no longer exists.
    const bool wasCurrent = currentProjectId() == id;

    const auto deletedAt = m_stats.deleteProject(id);
    if (!deletedAt)
        return;
    reload();

    DeletedProjectSnapshot snapshot { deleted, StatsFile::stableUUID(id, *deletedAt), sessionIds, wasCurrent,
        id };
    const QString detail = QStringLiteral("id=%1\u2192%2").arg(shortId(id), shortId(snapshot.restoredId));
    registerUndoStep(
        QStringLiteral("delete-project"), detail,
        [this, snapshot = std::move(snapshot)] { return undoProjectDeletion(snapshot); },
        actionName("undo_projects_delete", deleted.title));
    DebugKit::dlog(DebugKit::LogTag::statsPerf, [&] {
        return QStringLiteral("deleteProject id=%1 sessions=%2 %3 ms")
            .arg(shortId(id))
            .arg(sessionIds.size())
            .arg(DebugKit::DebugLog::ms(started));
    });
}

QString ProjectsModel::undoProjectDeletion(const DeletedProjectSnapshot &snapshot)
{
    StatsProject restored = snapshot.project;
    restored.id = snapshot.restoredId;
    restored.updatedAt = StatsTime::bumped(restored.updatedAt, m_stats.now());

    const StatsFile::TombstoneIndex tombstones = StatsFile::tombstoneIndex(m_stats.file().tombstones);
    QSet<QUuid> sessionIds;
    qsizetype viaChain = 0;
    // A session may itself have been deleted and brought back since the project went, and then
    // lives under another identifier. If S came back as S2, the chain from S has one hop and S2 is
    // re-tagged. With no hop, or a chain that does not resolve, the identifier is used as
    // recorded.
    for (const QUuid &id : snapshot.sessionIds) {
        const auto resolved = StatsFile::resurrectionId(id, tombstones);
        if (!resolved || resolved->hops == 0) {
            sessionIds.insert(id);
        } else {
            sessionIds.insert(resolved->id);
            ++viaChain;
        }
    }
    const auto retagged = m_stats.restoreDeletedProject(restored, sessionIds);
    // Nothing has been changed in the model at this point, so a refused restore ends here without
    // registering a redo.
    if (!retagged)
        return outcomeExists();
    reload();

    // The project becomes current again only if nothing else was chosen after the deletion; a
    // newer choice wins.
    const bool currentRemapped = snapshot.wasCurrent && !currentProjectId();
    if (currentRemapped)
        setCurrentProjectId(snapshot.restoredId);
    // Deleting leaves the slot anchored to the old identifier, so it is moved to the new one here.
    // The field is set directly because setFreeFlowSlot would register an undo step of its own.
    const bool slotRemapped = freeFlowSlot() == FreeFlowSlot::after(snapshot.deletedId);
    if (slotRemapped) {
        m_freeFlowSlot = FreeFlowSlot::after(snapshot.restoredId);
        if (m_saveFreeFlowSlot)
            m_saveFreeFlowSlot(freeFlowSlot().storedText());
    }

    // Redo must delete the restored record, since the original identifier no longer names a
    // project. That deletion derives yet another identifier for the next undo.
    const QUuid again = snapshot.restoredId;
    registerUndoStep(QStringLiteral("delete-project"), QStringLiteral("id=") + shortId(again),
        whileProjectExists(again, [this, again] { deleteProject(again); }), QString());

    return QStringLiteral("retagged=%1/%2 viaChain=%3 current=%4 slot=%5 ")
               .arg(*retagged)
               .arg(snapshot.sessionIds.size())
               .arg(viaChain)
               .arg(currentRemapped ? QStringLiteral("remapped") : QStringLiteral("kept"),
                   slotRemapped ? QStringLiteral("remapped") : QStringLiteral("kept"))
        + outcomeOk();
}

void ProjectsModel::deleteSession(const QUuid &id)
{
    const auto &sessions = m_stats.file().sessions;
    const auto found
        = std::find_if(sessions.cbegin(), sessions.cend(), [&](const TimerSession &s) { return s.id == id; });
    if (found == sessions.cend())
        return;
    const TimerSession deleted = *found;
    const auto deletedAt = m_stats.deleteSession(id);
    if (!deletedAt)
        return;
    const QString name = actionName("undo_stats_delete_session");
    DeletedSessionSnapshot snapshot { deleted, StatsFile::stableUUID(id, *deletedAt), name };
    const QString detail = QStringLiteral("id=%1\u2192%2").arg(shortId(id), shortId(snapshot.restoredId));
    registerUndoStep(
        QStringLiteral("delete-session"), detail,
        [this, snapshot = std::move(snapshot)] { return undoSessionDeletion(snapshot); }, name);
}

QString ProjectsModel::undoSessionDeletion(const DeletedSessionSnapshot &snapshot)
{
    const std::optional<QUuid> &previous = snapshot.session.projectId;
    std::optional<StatsFile::Resolution> resolved;
    std::optional<QUuid> target;
    if (previous) {
        resolved = StatsFile::resurrectionId(*previous, StatsFile::tombstoneIndex(m_stats.file().tombstones));
        // The project may have been re-created under another identifier or be gone for good.
        // Without a project to return to, the session comes back as Free Flow. An archived project
        // still counts.
        if (resolved && project(resolved->id))
            target = resolved->id;
    }
    TimerSession restored = snapshot.session;
    restored.id = snapshot.restoredId;
    restored.projectId = target;
    restored.updatedAt = StatsTime::bumped(restored.updatedAt, m_stats.now());
    if (!m_stats.restoreDeletedSession(restored))
        return outcomeExists();

    const QUuid again = snapshot.restoredId;
    registerUndoStep(
        QStringLiteral("delete-session"), QStringLiteral("id=") + shortId(again),
        [this, again] { return redoSessionDeletion(again) ? outcomeOk() : outcomeGone(); },
        snapshot.actionName);

    emit deletedSessionRestored();

    QString outcome;
    if (!previous) {
        outcome = QStringLiteral("project=none");
    } else {
        // For a session whose project is gone but whose chain resolved without hops, the text ends
        // in "none(chain 0)"; an unresolved chain shows ">16".
        outcome = QStringLiteral("project=%1\u2192%2(chain %3)")
                      .arg(shortId(*previous), target ? shortId(*target) : QStringLiteral("none"),
                          resolved ? QString::number(resolved->hops) : QStringLiteral(">16"));
    }
    return outcome + QStringLiteral(" freeFlow=%1 ").arg(previous && !target ? 1 : 0) + outcomeOk();
}

bool ProjectsModel::redoSessionDeletion(const QUuid &restoredId)
{
    const auto &sessions = m_stats.file().sessions;
    if (std::none_of(
            sessions.cbegin(), sessions.cend(), [&](const TimerSession &s) { return s.id == restoredId; }))
        return false;
    // deleteSession registers the next undo, so this step adds none.
    deleteSession(restoredId);
    return true;
}

void ProjectsModel::moveSession(const QUuid &id, const std::optional<QUuid> &toProject)
{
    // Two levels of optional: the outer one is empty when no such session exists, the inner one
    // when the session has no project.
    std::optional<std::optional<QUuid>> previous;
    if (m_stats.running() && m_stats.running()->id == id) {
        previous = m_stats.running()->projectId;
    } else {
        const auto &sessions = m_stats.file().sessions;
        const auto found = std::find_if(
            sessions.cbegin(), sessions.cend(), [&](const TimerSession &s) { return s.id == id; });
        if (found != sessions.cend())
            previous = found->projectId;
    }
    // The order matters: assignSession runs even when the project stays the same, and only the
    // undo step is left out then.
    if (!previous || !m_stats.assignSession(id, toProject) || *previous == toProject)
        return;
    registerUndoStep(
        QStringLiteral("move"), QStringLiteral("id=") + shortId(id),
        [this, id, before = *previous] { return undoSessionMove(id, before) ? outcomeOk() : outcomeGone(); },
        actionName("undo_stats_move_to_project"));
}

bool ProjectsModel::undoSessionMove(const QUuid &id, const std::optional<QUuid> &previousProject)
{
    if ((previousProject && !project(*previousProject)) || !hasSession(id))
        return false;
    // Moving back through moveSession registers the opposite move, which becomes the redo.
    moveSession(id, previousProject);
    return true;
}

} // namespace Tavelune
