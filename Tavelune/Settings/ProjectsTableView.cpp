#include "Tavelune/Settings/ProjectsTableView.h"

#include "Tavelune/Settings/ProjectTableCellDelegate.h"
#include "Tavelune/Settings/ProjectsTableAccessible.h"
#include "Tavelune/Settings/ProjectsTableController.h"
#include "Tavelune/Settings/ProjectsTableModel.h"

#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Localization/Localized.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>

#include <utility>

namespace Tavelune {

ProjectsTableView::ProjectsTableView(QWidget *parent)
    : QListView(parent)
{
    // Before anything below tells assistive technology of the view: what
    // asks for its interface then keeps the one it gets.
    installProjectsTableAccessible();
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(DoubleClicked);
    setUniformItemSizes(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(MoreUI::localized(QStringLiteral("prefs_projects_box_title")));
}

ProjectsTableController *ProjectsTableView::controller() const
{
    return m_controller;
}

void ProjectsTableView::setController(ProjectsTableController *controller)
{
    m_controller = controller;
}

ProjectsTableView::DropProposal ProjectsTableView::dropProposal(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return { model() ? model()->rowCount() : 0, false };
    const QRect rect = visualRect(index);
    // The outer quarters of a row mean between rows, the middle means on it.
    const int margin = rect.height() / 4;
    if (pos.y() < rect.top() + margin)
        return { index.row(), false };
    if (pos.y() > rect.bottom() - margin)
        return { index.row() + 1, false };
    return { index.row(), true };
}

namespace {

// The place Alt and an arrow move the current row's project by; none for other keys.
std::optional<int> rowMoveStep(const QKeyEvent &key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return std::nullopt;
    if (key.key() == Qt::Key_Up)
        return -1;
    if (key.key() == Qt::Key_Down)
        return 1;
    return std::nullopt;
}

} // namespace

bool ProjectsTableView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && rowMoveStep(static_cast<QKeyEvent &>(*event))) {
        event->accept();
        return true;
    }
    return QListView::event(event);
}

void ProjectsTableView::keyPressEvent(QKeyEvent *event)
{
    if (const std::optional<int> by = rowMoveStep(*event)) {
        // The row moves under the focus, which goes with it; it is told
        // again, so a screen reader says where the focus is.
        if (onMoveKey)
            onMoveKey(*by);
        if (currentIndex().isValid())
            scrollTo(currentIndex());
        tellCurrentRowFocused();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (onReturnKey)
            onReturnKey();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (onDeleteKey)
            onDeleteKey();
        return;
    default:
        QListView::keyPressEvent(event);
    }
}

void ProjectsTableView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // Qt tells assistive technology that the list has the focus once this
    // event is over: the current row is told after that, once however often
    // the focus came in meanwhile, so a screen reader ends on the project
    // (the new one, once its title is entered), not on the list.
    if (std::exchange(m_rowFocusPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rowFocusPending = false;
            tellCurrentRowFocused();
        },
        Qt::QueuedConnection);
}

void ProjectsTableView::tellCurrentRowFocused()
{
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid())
        return;
    QAccessibleEvent focused(this, QAccessible::Focus);
    focused.setChild(current.row());
    MoreUI::tellAccessibility(focused);
}

void ProjectsTableView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    auto *cell = qobject_cast<ProjectTableCellDelegate *>(itemDelegate());
    QModelIndex index = indexAt(pos);
    const bool onDot = event->button() == Qt::LeftButton && index.isValid()
        && ProjectTableCellDelegate::colorButtonRect(visualRect(index)).contains(pos);
    if (cell) {
        // Choosing the colour of the row being named goes on with the naming.
        if (onDot && cell->editingId() == index.data(ProjectsTableModel::idRole).toUuid())
            cell->keepEditing();
        else
            cell->endPendingEditing();
    }
    // The end of an edit may have changed the rows.
    index = indexAt(pos);
    if (onDot && index.isValid()
        && ProjectTableCellDelegate::colorButtonRect(visualRect(index)).contains(pos)) {
        pressColorButton(index.row(), MoreUI::MenuOpening::pointer);
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void ProjectsTableView::pressColorButton(int row, MoreUI::MenuOpening opening)
{
    const QModelIndex index = model() ? model()->index(row, 0) : QModelIndex();
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    const QRect dot = ProjectTableCellDelegate::colorButtonRect(visualRect(index));
    if (onColorButton)
        onColorButton(row, viewport()->mapToGlobal(dot.bottomLeft()), opening);
}

void ProjectsTableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() != QContextMenuEvent::Keyboard || !currentIndex().isValid()) {
        QListView::contextMenuEvent(event);
        return;
    }
    pressColorButton(currentIndex().row(), MoreUI::MenuOpening::keys);
    event->accept();
}

void ProjectsTableView::startDrag(Qt::DropActions)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsDragEnabled))
        return;
    QMimeData *mime = model()->mimeData({ index });
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect rect = visualRect(index);
    drag->setPixmap(viewport()->grab(rect));
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - rect.topLeft());
    // The drop moves the row itself; the end of the drag removes nothing.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    setDropLine(std::nullopt);
}

std::optional<QUuid> ProjectsTableView::dragged(const QDropEvent *event) const
{
    return draggedProjectId ? draggedProjectId(event->mimeData(), event->source()) : std::nullopt;
}

void ProjectsTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!dragged(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ProjectsTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!dragged(event) || !retargetDrop) {
        setDropLine(std::nullopt);
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    setDropLine(retargetDrop(dropProposal(pos)));
    // Near the top or bottom edge a long list scrolls under the dragged row.
    if (hasAutoScroll()
        && (pos.y() < autoScrollMargin() || pos.y() > viewport()->height() - autoScrollMargin()))
        startAutoScroll();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ProjectsTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropLine(std::nullopt);
    event->accept();
}

void ProjectsTableView::dropEvent(QDropEvent *event)
{
    setDropLine(std::nullopt);
    const std::optional<QUuid> id = dragged(event);
    if (!id || !retargetDrop || !acceptDrop
        || !acceptDrop(*id, retargetDrop(dropProposal(event->position().toPoint())))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ProjectsTableView::setDropLine(std::optional<int> row)
{
    if (row == m_dropLine)
        return;
    m_dropLine = row;
    viewport()->update();
}

bool ProjectsTableView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()
            && ProjectTableCellDelegate::colorButtonRect(visualRect(index)).contains(help->pos())) {
            QToolTip::showText(
                help->globalPos(), MoreUI::localized(QStringLiteral("prefs_projects_color")), this);
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QListView::viewportEvent(event);
}

void ProjectsTableView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (!m_dropLine || !model())
        return;
    const int count = model()->rowCount();
    int y = 0;
    if (*m_dropLine < count)
        y = visualRect(model()->index(*m_dropLine, 0)).top();
    else if (count > 0)
        y = visualRect(model()->index(count - 1, 0)).bottom();
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().highlight().color(), 2));
    painter.drawLine(QPointF(4, y + 0.5), QPointF(viewport()->width() - 4, y + 0.5));
}

} // namespace Tavelune
