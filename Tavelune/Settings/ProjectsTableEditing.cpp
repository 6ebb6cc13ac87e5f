// The projects table's list actions (add, delete, archive) and the title and
// colour edits of its rows.
#include "Tavelune/Settings/ProjectsTableController.h"

#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/StatsPanel/ProjectConfirmations.h"

#include <QTimer>

namespace Tavelune {

// Puts a draft row on top of the list, selects it and opens its editor. Only one draft exists at a
// time: a second call just returns to the row already there. Nothing reaches the projects model
// until commitDraft().
void ProjectsTableController::startDraft()
{
    if (m_draft) {
        if (const std::optional<int> row = rowIndex(m_draft->id))
            beginEditing(*row);
        return;
    }
    // An open edit ends before the selection is read, since its commit can change the rows.
    resignCellEditing();
    const std::optional<StatsProject> selected = selectedProject();
    // Kept so that cancelDraft() can select this project again; empty if no project was selected.
    m_selectionBeforeDraft = selected ? std::optional(selected->id) : std::nullopt;
    // The identifier made here is also handed to createProject() later, so the row can keep its
    // identity when the draft becomes a project.
    setDraft(ProjectDraft { QUuid::createUuid(), nextProjectColor(m_projects.usedColorHexes()) });
    QList<ProjectsTableRowItem> withDraft = rows();
    withDraft.prepend(ProjectsTableRowItem::draft(*m_draft));
    apply(withDraft);
    selectRow(0, true);
    syncSelectionFromTable();
    beginEditing(0);
}

bool ProjectsTableController::deletesSelected() const
{
    const int row = selectedRow();
    return row >= 0 && row < rows().size();
}

void ProjectsTableController::deleteSelected()
{
    if (!deletesSelected())
        return;
    const int row = selectedRow();
    // A draft has nothing stored to delete, so it goes without a confirmation. With its editor
    // open the delegate is told to cancel; otherwise the draft is dropped directly.
    if (rows()[row].isDraft()) {
        if (m_delegate.editingId() == rows()[row].id())
            m_delegate.cancelActiveEditing();
        else
            cancelDraft(DraftCancel::minus);
        if (m_view)
            m_view->setFocus();
        return;
    }
    // The identifier is taken before the edit ends, because the commit may reorder the rows and
    // leave the row number pointing at another project.
    const QUuid id = rows()[row].id();
    resignCellEditing();
    // Read again after the commit, so the confirmation gets the title just typed and not the one
    // in the old row.
    const std::optional<StatsProject> project = m_projects.project(id);
    if (!project)
        return;
    // The callback may run after this controller is gone; the guarded pointer then turns it into
    // nothing.
    QPointer<ProjectsTableController> self(this);
    confirmDeleteProject(
        *project, m_projects,
        [self] {
            if (!self)
                return;
            // With no row left the list has nothing to read: the tab gives the focus on.
            if (self->rows().isEmpty())
                emit self->lastRowDeleted();
            else if (self->m_view)
                self->m_view->setFocus();
        },
        m_view, m_sound);
}

void ProjectsTableController::toggleArchiveSelected()
{
    const std::optional<StatsProject> selected = selectedProject();
    if (!selected)
        return;
    resignCellEditing();
    // Fetched afresh, as ending the edit may have renamed the project held in the copy above.
    const std::optional<StatsProject> project = m_projects.project(selected->id);
    if (!project)
        return;
    if (project->archivedAt)
        m_projects.unarchive(project->id);
    else
        confirmArchiveProject(*project, m_projects, m_view, m_sound);
}

void ProjectsTableController::cancelDraft(DraftCancel)
{
    if (!m_draft)
        return;
    const QUuid id = m_draft->id;
    // Cleared before the rows change, so a nested call during apply() returns at the check above.
    setDraft(std::nullopt);
    QList<ProjectsTableRowItem> without = rows();
    without.removeIf([&id](const ProjectsTableRowItem &row) { return row.id() == id; });
    apply(without);
    // The earlier selection comes back only if that project still has a row; otherwise the
    // selection stays as apply() left it.
    if (m_selectionBeforeDraft) {
        const std::optional<int> row = rowIndex(*m_selectionBeforeDraft);
        if (row && *row != selectedRow()) {
            selectRow(*row, false);
            syncSelectionFromTable();
        }
    }
    m_selectionBeforeDraft.reset();
}

void ProjectsTableController::beginEditing(int row)
{
    if (!m_view || row < 0 || row >= rows().size() || m_delegate.editingId() == rows()[row].id())
        return;
    // Moving the current row would close an open editor without its end:
    // end it first, so what was typed there is kept.
    resignCellEditing();
    // The commit may have shortened the list, so the range is checked a second time.
    if (row >= rows().size())
        return;
    selectRow(row, true);
    m_view->edit(m_model.index(row));
}

void ProjectsTableController::beginEditing(const QUuid &projectId)
{
    if (const std::optional<int> row = rowIndex(projectId))
        beginEditing(*row);
}

// Ends a title edit, found by identifier because rows may have moved since it began. For an
// existing project, "  Work " is stored as "Work"; a blank or unchanged title makes no rename, so
// no undo step.
void ProjectsTableController::commitEdit(const QUuid &id, const QString &title, TitleEditEnd how)
{
    const std::optional<int> row = rowIndex(id);
    if (!row)
        return;
    if (rows()[*row].isDraft()) {
        commitDraft(title);
    } else {
        const QString trimmed = title.trimmed();
        if (!trimmed.isEmpty() && trimmed != rows()[*row].projectValue()->title)
            m_projects.rename(id, trimmed);
    }
    // When the edit ended elsewhere, the focus is left where it went.
    if (how != TitleEditEnd::elsewhere)
        refocusTableSoon();
}

void ProjectsTableController::commitDraft(const QString &title)
{
    if (!m_draft)
        return;
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        cancelDraft(DraftCancel::empty);
        return;
    }
    // A copy, so the values hold even if the draft changes while the model creates the project.
    const ProjectDraft draft = *m_draft;
    const std::optional<StatsProject> created = m_projects.createProject(trimmed, draft.colorHex, draft.id);
    if (!created) {
        cancelDraft(DraftCancel::rejected);
        return;
    }
    // The model's new list has replaced the draft row by the project's.
    if (const std::optional<int> row = rowIndex(created->id)) {
        selectRow(*row, false);
        syncSelectionFromTable();
    }
}

// An existing project needs no restoring, because its title reaches the model only through
// commitEdit().
void ProjectsTableController::cancelEdit(const QUuid &id)
{
    if (m_draft && m_draft->id == id)
        cancelDraft(DraftCancel::escape);
    if (m_view)
        m_view->setFocus();
}

void ProjectsTableController::changeColor(const QUuid &id, const QString &hex)
{
    const std::optional<int> row = rowIndex(id);
    if (!row)
        return;
    if (!rows()[*row].isDraft()) {
        m_projects.setColor(id, hex);
        return;
    }
    // A draft's colour lives in two places: here for createProject(), and in the row for display.
    m_draft->colorHex = hex;
    m_model.replaceRow(*row, ProjectsTableRowItem::draft(*m_draft));
}

void ProjectsTableController::resignCellEditing()
{
    m_delegate.commitActiveEditing();
}

void ProjectsTableController::refocusTableSoon()
{
    // Waits until control is back in the event loop, so the closing editor can finish first. The
    // timer is bound to this object and dies with it.
    QTimer::singleShot(0, this, [this] {
        if (m_view && m_view->window()->isVisible())
            m_view->setFocus();
    });
}

} // namespace Tavelune
