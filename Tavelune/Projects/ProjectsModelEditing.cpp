/*
 * Creates, renames, recolours, archives and reorders projects, and places the Free Flow entry.
 * Edits to a single existing project go through commitEdit, which saves and reloads only if
 * something really changed and returns the earlier record for the undo step. Creating and
 * reordering write their records directly. The undo steps call these same methods with the earlier
 * values, so each reversal registers its own counterpart and no separate redo code is needed.
 */
#include "Tavelune/Projects/ProjectsModel.h"

#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/Stats/SanitizeTitle.h"
#include "Tavelune/Stats/StatsTime.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Tavelune {

namespace {

QList<QUuid> idsOf(const QList<StatsProject> &projects)
{
    QList<QUuid> ids;
    ids.reserve(projects.size());
    for (const StatsProject &p : projects)
        ids.push_back(p.id);
    return ids;
}

// A shortened form for the log only; the settings need storedText, which keeps the whole anchor
// identifier.
QString slotDetail(const FreeFlowSlot &slot)
{
    switch (slot.kind) {
    case FreeFlowSlot::Kind::after:
        return QStringLiteral("after:") + StatsTime::uuidText(slot.anchor).left(8);
    case FreeFlowSlot::Kind::first:
        return QStringLiteral("first");
    case FreeFlowSlot::Kind::last:
        break;
    }
    return QStringLiteral("last");
}

} // namespace

// An empty result means an unknown project or a change that made no difference. Callers take it as
// the sign to register no undo step.
std::optional<StatsProject> ProjectsModel::commitEdit(
    const QUuid &id, const std::function<bool(StatsProject &, const QDateTime &now)> &change)
{
    const std::optional<StatsProject> before = project(id);
    if (!before)
        return std::nullopt;
    StatsProject edited = *before;
    const QDateTime now = m_stats.now();
    if (!change(edited, now))
        return std::nullopt;
    // Stamped after the change has been accepted, so an edit without effect leaves the time of the
    // last update alone.
    edited.updatedAt = StatsTime::bumped(edited.updatedAt, now);
    m_stats.upsertProjects({ edited });
    reload();
    return before;
}

std::optional<StatsProject> ProjectsModel::createProject(
    const QString &title, const std::optional<QString> &colorHex, const QUuid &id)
{
    const QString clean = cleanTitle(title);
    // Archived projects also block their identifier, as project() searches the whole list.
    if (project(id) || clean.isEmpty())
        return std::nullopt;
    // An unreadable colour does not refuse the call; it is treated like none and a palette colour
    // is chosen.
    const auto given = parseHexColor(colorHex);
    std::optional<qint64> smallest;
    for (const StatsProject &p : projects())
        if (!p.archivedAt && p.sortOrder && (!smallest || *p.sortOrder < *smallest))
            smallest = p.sortOrder;
    StatsProject created;
    created.id = id;
    created.title = clean;
    created.colorHex = given ? canonicalColorHex(*given) : nextProjectColor(usedColorHexes());
    created.createdAt = m_stats.now();
    created.updatedAt = created.createdAt;
    // One below the smallest active number puts the project first without renumbering the others:
    // with 0, 1 and 2 in use it gets -1, and the next one -2. Without any numbered active project
    // it starts at -1.
    created.sortOrder = smallest ? *smallest - 1 : -1;
    m_stats.upsertProjects({ created });
    reload();
    return created;
}

void ProjectsModel::rename(const QUuid &id, const QString &to)
{
    const QString title = cleanTitle(to);
    if (title.isEmpty())
        return;
    const auto before = commitEdit(id, [&](StatsProject &p, const QDateTime &) {
        if (StatsTime::canonicallyEqual(p.title, title))
            return false;
        p.title = title;
        return true;
    });
    if (!before)
        return;
    registerUndoStep(QStringLiteral("rename"), QStringLiteral("id=") + shortId(id),
        whileProjectExists(id, [this, id, previous = before->title] { rename(id, previous); }),
        actionName("undo_projects_rename"));
}

void ProjectsModel::setColor(const QUuid &id, const QString &to)
{
    const auto value = parseHexColor(to);
    if (!value)
        return;
    const QString hex = canonicalColorHex(*value);
    const auto before = commitEdit(id, [&](StatsProject &p, const QDateTime &) {
        // Compares with the text as stored, so "#ffca80" set to the same colour still counts as a
        // change and is rewritten as "#FFCA80".
        if (p.colorHex == hex)
            return false;
        p.colorHex = hex;
        return true;
    });
    // A project's first colour is not worth an undo step.
    if (!before || !before->colorHex)
        return;
    registerUndoStep(QStringLiteral("color"), QStringLiteral("id=") + shortId(id),
        whileProjectExists(id, [this, id, previous = *before->colorHex] { setColor(id, previous); }),
        actionName("undo_projects_color"));
}

void ProjectsModel::archive(const QUuid &id)
{
    // Undoing an unarchive runs this method, and the step registered then keeps the label of the
    // user's edit. An unarchive is thus logged as "undo unarchive" and then "redo unarchive",
    // never as an archive.
    const bool asUndo = m_stats.undoManager().isUndoing();
    const auto before = commitEdit(id, [](StatsProject &p, const QDateTime &now) {
        if (p.archivedAt)
            return false;
        p.archivedAt = now;
        return true;
    });
    if (!before)
        return;
    registerUndoStep(asUndo ? QStringLiteral("unarchive") : QStringLiteral("archive"),
        QStringLiteral("id=") + shortId(id), whileProjectExists(id, [this, id] { unarchive(id); }),
        actionName("undo_projects_archive", before->title));
}

void ProjectsModel::unarchive(const QUuid &id)
{
    const bool asUndo = m_stats.undoManager().isUndoing();
    const auto before = commitEdit(id, [](StatsProject &p, const QDateTime &) {
        if (!p.archivedAt)
            return false;
        p.archivedAt.reset();
        return true;
    });
    if (!before)
        return;
    registerUndoStep(asUndo ? QStringLiteral("archive") : QStringLiteral("unarchive"),
        QStringLiteral("id=") + shortId(id), whileProjectExists(id, [this, id] { archive(id); }),
        actionName("undo_projects_unarchive", before->title));
}

void ProjectsModel::applyOrder(const QList<QUuid> &ids)
{
    // The numbers in positionOf and order index this copy, so it must stay unchanged until the new
    // records are built.
    const QList<StatsProject> active = activeProjects();
    QHash<QUuid, qsizetype> positionOf;
    for (qsizetype i = 0; i < active.size(); ++i)
        positionOf.insert(active[i].id, i);

    std::vector<qsizetype> order;
    order.reserve(size_t(active.size()));
    QSet<QUuid> taken;
    // With A, B, C active and the ids C, X, C given, X is unknown and the second C is taken
    // already. The loop yields C, and the next one appends A and B.
    for (const QUuid &id : ids) {
        const auto it = positionOf.constFind(id);
        if (it == positionOf.cend() || taken.contains(id))
            continue;
        taken.insert(id);
        order.push_back(*it);
    }
    for (qsizetype i = 0; i < active.size(); ++i)
        if (!taken.contains(active[i].id))
            order.push_back(i);

    const QDateTime now = m_stats.now();
    std::vector<StatsProject> changed;
    for (size_t i = 0; i < order.size(); ++i) {
        StatsProject p = active[order[i]];
        // Only projects whose number differs are stamped and saved. Moving B to the front of A, B,
        // C numbered 0, 1, 2 saves B as 0 and A as 1, while C keeps 2.
        if (p.sortOrder == qint64(i))
            continue;
        p.sortOrder = qint64(i);
        p.updatedAt = StatsTime::bumped(p.updatedAt, now);
        changed.push_back(std::move(p));
    }
    if (changed.empty())
        return;
    m_stats.upsertProjects(changed);
    reload();

    // The step holds the complete earlier order. Applied later, it skips projects that are no
    // longer active and puts newer ones at the end.
    registerUndoStep(
        QStringLiteral("reorder"), QStringLiteral("n=%1").arg(changed.size()),
        [this, previous = idsOf(active)] {
            // applyOrder does not say whether it did anything, so the step compares the sequence
            // before and after to report its outcome.
            const QList<QUuid> was = idsOf(activeProjects());
            applyOrder(previous);
            return idsOf(activeProjects()) != was ? outcomeOk() : QStringLiteral("\u2192 dropped(unchanged)");
        },
        actionName("undo_projects_reorder"));
}

void ProjectsModel::setFreeFlowSlot(const FreeFlowSlot &slot)
{
    if (slot == freeFlowSlot())
        return;
    // A copy, because freeFlowSlot() returns a reference to the very value that the next line
    // overwrites.
    const FreeFlowSlot previous = freeFlowSlot();
    m_freeFlowSlot = slot;
    if (m_saveFreeFlowSlot)
        m_saveFreeFlowSlot(slot.storedText());
    registerUndoStep(
        QStringLiteral("reorder"), QStringLiteral("freeFlow=") + slotDetail(previous),
        [this, previous] {
            // Setting the earlier slot registers the present one in turn, which gives the redo.
            setFreeFlowSlot(previous);
            return outcomeOk();
        },
        actionName("undo_projects_reorder"));
}

} // namespace Tavelune
