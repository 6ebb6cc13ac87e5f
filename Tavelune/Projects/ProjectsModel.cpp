/*
 * Keeps the published project list, the current project and the Free Flow slot in step with the
 * statistics file and the settings. A reload sorts and publishes the file's projects, fills in
 * missing colours and only then checks the current project against the fresh list. Edits hand
 * their reversal to registerUndoStep as a step that reports its outcome as text for the log. A
 * step that runs may register its own opposite, which is what keeps undo and redo alternating.
 */
#include "Tavelune/Projects/ProjectsModel.h"

#include "LogTags/DebugLog.h"
#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/Stats/StatsTime.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Localized.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace Tavelune {

bool projectSortsBefore(const StatsProject &a, const StatsProject &b)
{
    if (a.archivedAt.has_value() != b.archivedAt.has_value())
        return !a.archivedAt.has_value();
    // A project without a number takes the largest possible one and so falls behind the numbered
    // projects.
    constexpr qint64 unordered = std::numeric_limits<qint64>::max();
    const qint64 orderA = a.sortOrder.value_or(unordered);
    const qint64 orderB = b.sortOrder.value_or(unordered);
    if (orderA != orderB)
        return orderA < orderB;
    if (a.createdAt != b.createdAt)
        return a.createdAt < b.createdAt;
    // The last tie-break makes the order independent of how the file lists its projects.
    return StatsTime::uuidTextLess(a.id, b.id);
}

ProjectsModel &ProjectsModel::shared()
{
    static ProjectsModel *instance = [] {
        Stats &stats = Stats::shared();
        Settings settings;
        settings.saveCurrent
            = [](const std::optional<QUuid> &id) { ConfigFile::setField(&ConfigFile::currentProjectId, id); };
        settings.saveFreeFlowSlot
            = [](const QString &text) { ConfigFile::setField(&ConfigFile::freeFlowChipSlot, text); };
        settings.freeFlowChipSlot = ConfigFile::stored().freeFlowChipSlot;
        settings.currentProjectId = ConfigFile::stored().currentProjectId;
        return new ProjectsModel(stats, std::move(settings));
    }();
    return *instance;
}

ProjectsModel::ProjectsModel(Stats &stats, Settings settings, QObject *parent)
    : Vodoziriru::ObservableObject(parent)
    , m_stats(stats)
    , m_saveCurrent(std::move(settings.saveCurrent))
    , m_saveFreeFlowSlot(std::move(settings.saveFreeFlowSlot))
    , m_projects(this, {}, &ProjectsModel::projectsChanged)
    , m_currentProjectId(this, settings.currentProjectId, &ProjectsModel::currentProjectIdChanged)
    , m_freeFlowSlot(
          this, FreeFlowSlot::fromStoredText(settings.freeFlowChipSlot), &ProjectsModel::freeFlowSlotChanged)
{
    // The stored current project is validated by the reload below.
    QPointer<ProjectsModel> self(this);
    // These callbacks are stored in the statistics model, which outlives this object, so they hold
    // a guarded pointer: once the model is gone, the provider answers with no project and the
    // reload does nothing.
    m_stats.currentProjectProvider
        = [self]() -> std::optional<QUuid> { return self ? self->currentProjectId() : std::nullopt; };
    m_stats.onDatabaseReloaded = [self] {
        if (self)
            self->reload();
    };
    reload();
}

ProjectsModel::~ProjectsModel()
{
    // The registered actions target this object, and their steps hold a plain pointer to it, so
    // they must leave the undo manager with it.
    m_stats.undoManager().removeAllActions(this);
}

QList<StatsProject> ProjectsModel::activeProjects() const
{
    QList<StatsProject> active;
    for (const StatsProject &p : projects())
        if (!p.archivedAt)
            active.push_back(p);
    return active;
}

std::optional<StatsProject> ProjectsModel::project(const QUuid &withId) const
{
    for (const StatsProject &p : projects())
        if (p.id == withId)
            return p;
    return std::nullopt;
}

QStringList ProjectsModel::usedColorHexes() const
{
    QStringList used;
    for (const StatsProject &p : projects())
        if (!p.archivedAt && p.colorHex)
            used.push_back(*p.colorHex);
    return used;
}

QList<StatsProject> ProjectsModel::sortedFileProjects() const
{
    QList<StatsProject> sorted = m_stats.file().projects;
    std::stable_sort(sorted.begin(), sorted.end(), projectSortsBefore);
    return sorted;
}

void ProjectsModel::reload()
{
    publishProjects(sortedFileProjects());
    assignMissingColors();
    // Runs after publishing because project() searches the published list. Clearing goes through
    // setCurrentProjectId, so the stored setting is cleared too.
    if (const auto current = currentProjectId()) {
        const auto p = project(*current);
        if (!p || p->archivedAt)
            setCurrentProjectId(std::nullopt);
    }
}

void ProjectsModel::publishProjects(const QList<StatsProject> &projects)
{
    if (projects != m_projects.get())
        m_projects = projects;
}

void ProjectsModel::assignMissingColors()
{
    QStringList used = usedColorHexes();
    bool repaired = false;
    // Works on a copy of the list; the published one is replaced once, after the loop, from what
    // the file then holds.
    const QList<StatsProject> list = projects();
    for (StatsProject p : list) {
        if (p.archivedAt || p.colorHex)
            continue;
        p.colorHex = nextProjectColor(used);
        p.updatedAt = StatsTime::bumped(p.updatedAt, m_stats.now());
        m_stats.upsertProjects({ p });
        // Counting the colour just given spreads colours within one pass: with none in use, two
        // colourless projects get "#FFCA80" and "#A7FC8F".
        used.push_back(*p.colorHex);
        repaired = true;
    }
    if (repaired)
        publishProjects(sortedFileProjects());
}

void ProjectsModel::setCurrentProject(const std::optional<QUuid> &id, std::optional<bool> retagRunning)
{
    if (id) {
        const auto p = project(*id);
        if (!p || p->archivedAt)
            return;
    }
    setCurrentProjectId(id);
    std::optional<QUuid> session;
    // The flag has three states. True picks the running session, and re-tags nothing when none
    // runs; absent picks the last finished session; false leaves both sessions alone.
    if (retagRunning == true && m_stats.running())
        session = m_stats.running()->id;
    else if (!retagRunning)
        session = m_stats.lastFinishedSessionId();
    if (session)
        (void)m_stats.assignSession(*session, id);
}

void ProjectsModel::setCurrentProjectId(const std::optional<QUuid> &id)
{
    // Returning early for an equal id avoids a needless settings write on each reload or repeated
    // choice.
    if (id == currentProjectId())
        return;
    m_currentProjectId = id;
    if (m_saveCurrent)
        m_saveCurrent(id);
}

// The check is made when the step runs, not when it is registered, since the project may have been
// deleted in between. In that case the step only reports that it was dropped.
ProjectsModel::Step ProjectsModel::whileProjectExists(const QUuid &id, std::function<void()> reverse)
{
    return [this, id, reverse = std::move(reverse)] {
        if (!project(id))
            return outcomeGone();
        reverse();
        return outcomeOk();
    };
}

void ProjectsModel::registerUndoStep(
    const QString &label, const QString &detail, Step step, const QString &name)
{
    UndoManager &manager = m_stats.undoManager();
    QPointer<ProjectsModel> self(this);
    manager.registerUndo(this, [self, label, detail, step = std::move(step)] {
        // Checked before the step is called, because the steps themselves capture the model
        // without a guard.
        if (!self)
            return;
        const bool redoing = self->m_stats.undoManager().isRedoing();
        const QString outcome = step();
        DebugKit::dlog(DebugKit::LogTag::undo, [&] {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(redoing ? QStringLiteral("redo") : QStringLiteral("undo"), label, detail, outcome);
        });
    });
    // Only a fresh edit names its action. Steps registered during undo or redo leave the manager's
    // name as it is, so callers there may pass an empty one.
    if (!manager.isUndoing() && !manager.isRedoing() && !name.isEmpty())
        manager.setActionName(name);
}

bool ProjectsModel::hasSession(const QUuid &id) const
{
    // The running session is kept apart from the file's sessions, so both places have to be
    // searched.
    if (m_stats.running() && m_stats.running()->id == id)
        return true;
    const auto &sessions = m_stats.file().sessions;
    return std::any_of(sessions.cbegin(), sessions.cend(), [&](const TimerSession &s) { return s.id == id; });
}

QString ProjectsModel::actionName(const char *key, const std::optional<QString> &title)
{
    const QString name = QString::fromLatin1(key);
    return title ? MoreUI::localized(name, *title) : MoreUI::localized(name);
}

QString ProjectsModel::shortId(const QUuid &id)
{
    return StatsTime::uuidText(id).left(8);
}

QString ProjectsModel::outcomeOk()
{
    return QStringLiteral("\u2192 ok");
}

QString ProjectsModel::outcomeGone()
{
    return QStringLiteral("\u2192 dropped(gone)");
}

QString ProjectsModel::outcomeExists()
{
    return QStringLiteral("\u2192 dropped(exists)");
}

} // namespace Tavelune
