#pragma once

#include "Tavelune/MainWindow/ConfirmationAlert.h"
#include "Tavelune/Settings/ProjectTableCellDelegate.h"
#include "Tavelune/Settings/ProjectsTableModel.h"
#include "Tavelune/Settings/ProjectsTableView.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace Tavelune {

class ProjectColorMenu;
class ProjectsModel;

// The projects table of the settings window: it mirrors the projects model's
// list as rows (plus the draft row while a new project is named), keeps the
// selection on the same project across changes, reorders active projects by
// drag, and turns the rows' edits into changes of the projects model, which
// registers their undo steps. Main thread only.
class ProjectsTableController final : public QObject
{
    Q_OBJECT
public:
    // Why a draft is dropped; the reason changes nothing in what happens.
    enum class DraftCancel { minus, escape, empty, rejected };

    explicit ProjectsTableController(ProjectsModel &projects, QObject *parent = nullptr);
    ~ProjectsTableController() override;

    ProjectsModel &projects() const { return m_projects; }
    // Owned by the controller until a layout takes it.
    ProjectsTableView *tableView() const { return m_view; }
    ProjectsTableModel &tableModel() { return m_model; }
    ProjectTableCellDelegate &delegate() { return m_delegate; }
    const QList<ProjectsTableRowItem> &rows() const { return m_model.rows(); }

    const std::optional<QUuid> &selectedId() const { return m_selectedId; }
    bool isDrafting() const { return m_draft.has_value(); }
    const std::optional<ProjectDraft> &draft() const { return m_draft; }
    // None when nothing or the draft row is selected.
    std::optional<StatsProject> selectedProject() const;
    std::optional<int> rowIndex(const QUuid &id) const { return m_model.rowIndex(id); }
    // [first, end) of the rows of active projects.
    std::pair<int, int> activeRowRange() const;

    void apply(const QList<StatsProject> &projects);
    void apply(const QList<ProjectsTableRowItem> &rows);
    void syncSelectionFromTable();

    // --- list actions
    void startDraft();
    void deleteSelected();
    // Whether deleteSelected() would act: a project or the draft row is selected.
    bool deletesSelected() const;
    void toggleArchiveSelected();
    void cancelDraft(DraftCancel reason);

    // --- editing
    void beginEditing(int row);
    void beginEditing(const QUuid &projectId);
    void commitEdit(const QUuid &id, const QString &title, TitleEditEnd how);
    void commitDraft(const QString &title);
    void cancelEdit(const QUuid &id);
    void changeColor(const QUuid &id, const QString &hex);
    void resignCellEditing();
    void refocusTableSoon();
    // The colour menu of a row, open at `globalPos`; none for a row out of range.
    ProjectColorMenu *openColorMenu(
        int row, const QPoint &globalPos, MoreUI::MenuOpening opening = MoreUI::MenuOpening::pointer);

    // Moves an active project one place up (-1) or down (+1) among the
    // active projects; nothing at either end.
    void moveProject(const QUuid &id, int by);

    // --- drag and drop
    // The dragged project: `source` must be this table and the data must
    // hold the row type with a readable identifier.
    std::optional<QUuid> draggedProjectId(const QMimeData *mime, const QObject *source) const;
    // The row a proposed drop goes to: always between rows, inside the
    // active range.
    int retargetDrop(const ProjectsTableView::DropProposal &proposal) const;
    // Moves the dragged row above `row` and hands the new order to the model.
    bool acceptDrop(const QUuid &id, int row);

    // The sound of the confirmations (tests replace it).
    void setAlertSound(ConfirmationAlert::Sound sound) { m_sound = std::move(sound); }

Q_SIGNALS:
    void selectedIdChanged();
    void isDraftingChanged();
    // The confirmed delete of the only row; otherwise the list keeps the focus.
    void lastRowDeleted();

private:
    int selectedRow() const;
    void selectRow(int row, bool scroll);
    void setDraft(std::optional<ProjectDraft> draft);

    ProjectsModel &m_projects;
    ProjectsTableModel m_model;
    ProjectTableCellDelegate m_delegate;
    QPointer<ProjectsTableView> m_view;
    std::optional<QUuid> m_selectedId;
    std::optional<ProjectDraft> m_draft;
    std::optional<QUuid> m_selectionBeforeDraft;
    bool m_isApplying = false;
    ConfirmationAlert::Sound m_sound = &ConfirmationAlert::playAlertSound;
};

} // namespace Tavelune
