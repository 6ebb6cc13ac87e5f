#pragma once

#include "Tavelune/Projects/DeletedProjectSnapshot.h"
#include "Tavelune/Projects/DeletedSessionSnapshot.h"
#include "Tavelune/Projects/FreeFlowSlot.h"
#include "Tavelune/Stats/Stats.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace Tavelune {

// The user's projects as every window sees them: all projects in display
// order, the current project (the one new focus sessions are tagged with; none
// is Free Flow) and where the Free Flow entry sits among the project chips.
// Every edit writes through the statistics model, reloads the list and, where
// it can be reversed, registers one undo action on the statistics model's undo
// manager. Lives on the main thread; the published fields are assigned only
// when they change.
class ProjectsModel final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    using SaveCurrent = std::function<void(const std::optional<QUuid> &)>;
    using SaveFreeFlowSlot = std::function<void(const QString &)>;

    // The two settings fields the model starts from and the writers of each.
    struct Settings
    {
        QString freeFlowChipSlot;
        std::optional<QUuid> currentProjectId;
        SaveCurrent saveCurrent;
        SaveFreeFlowSlot saveFreeFlowSlot;
    };

    // Made on first use over the shared statistics model and the stored
    // settings record; never released.
    static ProjectsModel &shared();

    // Installs its callbacks on `stats`, which must outlive the model, and reloads.
    ProjectsModel(Stats &stats, Settings settings, QObject *parent = nullptr);
    ~ProjectsModel() override;

    Stats &stats() const { return m_stats; }
    const QList<StatsProject> &projects() const { return m_projects.get(); }
    const std::optional<QUuid> &currentProjectId() const { return m_currentProjectId.get(); }
    const FreeFlowSlot &freeFlowSlot() const { return m_freeFlowSlot.get(); }

    // The projects without archivedAt, in display order.
    QList<StatsProject> activeProjects() const;
    // Archived projects included.
    std::optional<StatsProject> project(const QUuid &withId) const;
    // The colours of the active projects exactly as stored, in display order.
    QStringList usedColorHexes() const;

    // Re-reads the projects of the statistics file, gives active projects
    // without a colour one, and drops a current project that is gone or archived.
    void reload();
    void publishProjects(const QList<StatsProject> &projects);
    void assignMissingColors();

    // Ignored for an unknown or archived project. The running session (flag
    // true) or the last finished one (no flag) is re-tagged with the project,
    // also when it was current already.
    void setCurrentProject(const std::optional<QUuid> &id, std::optional<bool> retagRunning = std::nullopt);
    void setCurrentProjectId(const std::optional<QUuid> &id);

    // --- editing; a refused call changes nothing
    // A new first active project with a palette colour unless a readable one
    // is given; not undoable, and it does not become current.
    std::optional<StatsProject> createProject(const QString &title,
        const std::optional<QString> &colorHex = std::nullopt, const QUuid &id = QUuid::createUuid());
    void rename(const QUuid &id, const QString &to);
    // Undoable only when the project had a colour before.
    void setColor(const QUuid &id, const QString &to);
    void archive(const QUuid &id);
    void unarchive(const QUuid &id);
    // Renumbers the active projects from 0 in the given order; unknown,
    // archived and repeated ids are skipped, active projects left out follow in
    // their present order.
    void applyOrder(const QList<QUuid> &ids);
    void setFreeFlowSlot(const FreeFlowSlot &slot);

    // --- deleting and moving; Undo re-creates a deleted record under its
    // re-creation identifier, following chains of earlier re-creations
    void deleteProject(const QUuid &id);
    // Stored sessions only; the running session cannot be deleted.
    void deleteSession(const QUuid &id);
    void moveSession(const QUuid &id, const std::optional<QUuid> &toProject);

    // The undo and redo steps, run by the undo manager; each returns what it did.
    QString undoProjectDeletion(const DeletedProjectSnapshot &snapshot);
    QString undoSessionDeletion(const DeletedSessionSnapshot &snapshot);
    bool redoSessionDeletion(const QUuid &restoredId);
    bool undoSessionMove(const QUuid &id, const std::optional<QUuid> &previousProject);

Q_SIGNALS:
    void projectsChanged();
    void currentProjectIdChanged();
    void freeFlowSlotChanged();
    // An undo brought a deleted session back.
    void deletedSessionRestored();

private:
    using Step = std::function<QString()>;

    QList<StatsProject> sortedFileProjects() const;
    // Changes a copy of the project (`change` returns false when it would change
    // nothing), stamps, saves and reloads; returns the record as it was.
    std::optional<StatsProject> commitEdit(
        const QUuid &id, const std::function<bool(StatsProject &, const QDateTime &now)> &change);
    // A step that runs `reverse` while the project still exists.
    Step whileProjectExists(const QUuid &id, std::function<void()> reverse);
    void registerUndoStep(const QString &label, const QString &detail, Step step, const QString &actionName);
    bool hasSession(const QUuid &id) const;

    static QString actionName(const char *key, const std::optional<QString> &title = std::nullopt);
    static QString shortId(const QUuid &id);
    static QString outcomeOk();
    static QString outcomeGone();
    static QString outcomeExists();

    Stats &m_stats;
    SaveCurrent m_saveCurrent;
    SaveFreeFlowSlot m_saveFreeFlowSlot;
    Vodoziriru::Published<QList<StatsProject>> m_projects;
    Vodoziriru::Published<std::optional<QUuid>> m_currentProjectId;
    Vodoziriru::Published<FreeFlowSlot> m_freeFlowSlot;
};

// Display order: active before archived, then by sortOrder (none last), then
// by createdAt, then by identifier text.
bool projectSortsBefore(const StatsProject &a, const StatsProject &b);

} // namespace Tavelune
