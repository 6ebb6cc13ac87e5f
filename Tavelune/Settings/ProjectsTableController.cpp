/*
 * Connects the projects model with the table view. Keys, drops, menus and finished edits arrive
 * through callbacks, and changes to projects go to ProjectsModel; its projectsChanged then leads
 * back to apply(), which updates the rows and restores the selection. The selection is remembered
 * by identifier, because row numbers shift, and syncSelectionFromTable() takes it over from the
 * view except while apply() is at work. A draft is kept here, as the first row, until the model
 * holds a project with its identifier.
 */
#include "Tavelune/Settings/ProjectsTableController.h"

#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/Settings/ProjectColorMenu.h"

#include <QMimeData>

namespace Tavelune {

namespace {

QList<ProjectsTableRowItem> projectRows(const QList<StatsProject> &projects)
{
    QList<ProjectsTableRowItem> rows;
    rows.reserve(projects.size());
    for (const StatsProject &project : projects)
        rows.push_back(ProjectsTableRowItem::project(project));
    return rows;
}

} // namespace

ProjectsTableController::ProjectsTableController(ProjectsModel &projects, QObject *parent)
    : QObject(parent)
    , m_projects(projects)
    , m_view(new ProjectsTableView)
{
    m_view->setController(this);
    m_view->setModel(&m_model);
    m_view->setItemDelegate(&m_delegate);
    m_model.reset(projectRows(projects.projects()));

    // The callbacks hold a guarded pointer, so one that runs after the controller has gone does
    // nothing.
    QPointer<ProjectsTableController> self(this);
    m_view->onDeleteKey = [self] {
        if (self)
            self->deleteSelected();
    };
    m_view->onMoveKey = [self](int by) {
        if (!self || self->selectedRow() < 0)
            return;
        const ProjectsTableRowItem &row = self->rows()[self->selectedRow()];
        // The keys move active projects only; a selected draft or archived project stays where it
        // is.
        if (row.isActiveProject())
            self->moveProject(row.id(), by);
    };
    m_view->onReturnKey = [self] {
        if (self && self->selectedRow() >= 0)
            self->beginEditing(self->selectedRow());
    };
    m_view->onColorButton = [self](int row, const QPoint &at, MoreUI::MenuOpening opening) {
        if (self)
            self->openColorMenu(row, at, opening);
    };
    m_view->draggedProjectId = [self](const QMimeData *mime, const QObject *source) {
        return self ? self->draggedProjectId(mime, source) : std::nullopt;
    };
    m_view->retargetDrop = [self](const ProjectsTableView::DropProposal &proposal) {
        return self ? self->retargetDrop(proposal) : proposal.row;
    };
    m_view->acceptDrop = [self](const QUuid &id, int row) { return self && self->acceptDrop(id, row); };
    m_delegate.onEditEnd = [self](const QUuid &id, const QString &title, TitleEditEnd how) {
        if (self)
            self->commitEdit(id, title, how);
    };
    m_delegate.onEditCancel = [self](const QUuid &id) {
        if (self)
            self->cancelEdit(id);
    };
    // Connected after setModel(), which gives the view a new selection model; an earlier
    // connection would be to the one it replaces.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ProjectsTableController::syncSelectionFromTable);
    connect(&projects, &ProjectsModel::projectsChanged, this, [this] { apply(m_projects.projects()); });
}

ProjectsTableController::~ProjectsTableController()
{
    // The view points at the model and the delegate, which go with the controller.
    delete m_view.data();
}

std::optional<StatsProject> ProjectsTableController::selectedProject() const
{
    if (!m_selectedId || (m_draft && m_draft->id == *m_selectedId))
        return std::nullopt;
    return m_projects.project(*m_selectedId);
}

// A half-open range of rows. It counts on the active projects standing together right after the
// draft: a draft, three active and two archived projects give {1, 4}.
std::pair<int, int> ProjectsTableController::activeRowRange() const
{
    const int first = m_draft ? 1 : 0;
    int active = 0;
    for (const ProjectsTableRowItem &row : rows())
        active += row.isActiveProject() ? 1 : 0;
    return { first, first + active };
}

void ProjectsTableController::apply(const QList<StatsProject> &projects)
{
    // Once the draft's identifier turns up among the projects, the draft is dropped before the
    // rows are built, so that two rows never share it.
    if (m_draft) {
        for (const StatsProject &project : projects) {
            if (project.id == m_draft->id) {
                setDraft(std::nullopt);
                break;
            }
        }
    }
    QList<ProjectsTableRowItem> rows = projectRows(projects);
    if (m_draft)
        rows.prepend(ProjectsTableRowItem::draft(*m_draft));
    apply(rows);
}

void ProjectsTableController::apply(const QList<ProjectsTableRowItem> &newRows)
{
    // The old identifiers are taken before the model changes, because the removed offsets used
    // below count in the old rows.
    QList<QUuid> oldIds;
    for (const ProjectsTableRowItem &row : rows())
        oldIds.push_back(row.id());
    const std::optional<QUuid> previous = m_selectedId;
    const qsizetype previousIndex = previous ? oldIds.indexOf(*previous) : -1;

    // Updating the rows can move the view's selection in passing. The flag holds back those steps,
    // so listeners hear at most once, about the final selection.
    m_isApplying = true;
    const ProjectsTableModel::Change change = m_model.apply(newRows);

    const UndoManager &undo = m_projects.stats().undoManager();
    // An undo or redo that brings in exactly one row, and removes none, selects and shows that
    // row, for example a deleted project that has come back.
    if ((undo.isUndoing() || undo.isRedoing()) && change.removed.isEmpty() && change.inserted.size() == 1
        && !oldIds.contains(newRows[change.inserted.front()].id())) {
        selectRow(change.inserted.front(), true);
    } else if (previous) {
        const std::optional<int> now = m_model.rowIndex(*previous);
        // The selected project is still there but the view's selection is not on it, so it is
        // selected again without scrolling the table under the user.
        if (now && *now != selectedRow()) {
            selectRow(*now, false);
        } else if (!now && !newRows.isEmpty() && previousIndex >= 0) {
            // The selected row has gone, so the one that took its place is selected. With A B C D,
            // C selected (index 2) and A and C removed, one removal lies below 2, so 2 - 1 = 1
            // picks D. If just D was selected and removed, index 3 is capped to 2, which is C.
            const auto below = std::count_if(change.removed.cbegin(), change.removed.cend(),
                [previousIndex](int offset) { return offset < previousIndex; });
            selectRow(int(qMin(previousIndex - below, newRows.size() - 1)), true);
        }
    }
    m_isApplying = false;
    // The flag must be down first, or this call would return at once. It also clears the
    // remembered identifier when no row is left.
    syncSelectionFromTable();
}

int ProjectsTableController::selectedRow() const
{
    if (!m_view)
        return -1;
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void ProjectsTableController::selectRow(int row, bool scroll)
{
    if (!m_view || row < 0 || row >= rows().size())
        return;
    const QModelIndex index = m_model.index(row);
    // Moves the current index along with the selection, so that the arrow keys go on from this
    // row.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        m_view->scrollTo(index);
}

void ProjectsTableController::syncSelectionFromTable()
{
    if (m_isApplying)
        return;
    const int row = selectedRow();
    const std::optional<QUuid> id
        = row >= 0 && row < rows().size() ? std::optional(rows()[row].id()) : std::nullopt;
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    emit selectedIdChanged();
}

void ProjectsTableController::setDraft(std::optional<ProjectDraft> draft)
{
    // The signal tells of a draft appearing or ending, so replacing one draft by another is
    // silent. It is sent after the new value is stored, because listeners read it back.
    const bool was = m_draft.has_value();
    m_draft = std::move(draft);
    if (was != m_draft.has_value())
        emit isDraftingChanged();
}

std::optional<QUuid> ProjectsTableController::draggedProjectId(
    const QMimeData *mime, const QObject *source) const
{
    const QString type = QString::fromLatin1(ProjectsTableModel::rowMimeType);
    // Accepts just drags that began in this very view; the same data from another table is
    // refused. Text that is no identifier parses to a null QUuid and counts as no project.
    if (!m_view || source != m_view || !mime || !mime->hasFormat(type))
        return std::nullopt;
    const QUuid id = QUuid::fromString(QString::fromLatin1(mime->data(type)));
    return id.isNull() ? std::nullopt : std::optional(id);
}

int ProjectsTableController::retargetDrop(const ProjectsTableView::DropProposal &proposal) const
{
    const auto [first, end] = activeRowRange();
    // The row is a gap between rows, so the end itself is allowed and means after the last active
    // project. With the range {1, 4}, a proposal of 0 becomes 1 and one of 6 becomes 4.
    return std::clamp(proposal.row, first, end);
}

bool ProjectsTableController::acceptDrop(const QUuid &id, int row)
{
    const std::optional<int> from = rowIndex(id);
    if (!from || !rows()[*from].isActiveProject())
        return false;
    // The gap is counted with the dragged row still in place, so a move down loses one: from row 1
    // to gap 4 ends at row 3. Gaps 1 and 2 both give row 1 again, which is accepted without a
    // change to the model.
    const int target = *from < row ? row - 1 : row;
    if (target == *from)
        return true;
    // The row moves in the table first, since the new order is read from the table's rows.
    m_model.moveRow(*from, target);
    QList<QUuid> order;
    for (const ProjectsTableRowItem &item : rows()) {
        if (item.isActiveProject())
            order.push_back(item.id());
    }
    m_projects.applyOrder(order);
    return true;
}

// Works on the active projects alone, so an archived project or a draft is not found and nothing
// happens, as with a step past either end. The two projects swap places, which for a step of one
// equals a move.
void ProjectsTableController::moveProject(const QUuid &id, int by)
{
    QList<QUuid> order;
    for (const StatsProject &project : m_projects.activeProjects())
        order.push_back(project.id);
    const qsizetype from = order.indexOf(id);
    if (from < 0 || from + by < 0 || from + by >= order.size())
        return;
    order.swapItemsAt(from, from + by);
    m_projects.applyOrder(order);
}

ProjectColorMenu *ProjectsTableController::openColorMenu(
    int row, const QPoint &globalPos, MoreUI::MenuOpening opening)
{
    if (row < 0 || row >= rows().size())
        return nullptr;
    const ProjectsTableRowItem &item = rows()[row];
    const std::optional<QString> hex
        = item.isDraft() ? std::optional(item.draftValue()->colorHex) : item.projectValue()->colorHex;
    QPointer<ProjectsTableController> self(this);
    // The callback keeps the identifier and not the row, which may shift or go while the menu is
    // open. The menu deletes itself on closing, so the returned pointer is good only until then.
    auto *menu = new ProjectColorMenu(
        hex,
        [self, id = item.id()](const QString &chosen) {
            if (self)
                self->changeColor(id, chosen);
        },
        m_view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MoreUI::popupMenu(*menu, globalPos, opening);
    return menu;
}

} // namespace Tavelune
