// The sideways reordering of the filter chips: dragging and the accessible moves.

#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/StatsPanel/StatsProjectFilterRow.h"

#include <algorithm>
#include <cmath>

namespace Tavelune {

// Turns a sideways gesture or a single-step move into a new order of projects and the Free Flow
// entry. dragChanged starts a ChipDrag once the threshold is passed, then updateDrag moves the
// chip and refreshShifts slides the others aside; dragEnded commits the drop or treats the press
// as a click. Places are indices into the reorderable chips, so All is not counted. Both ways of
// reordering note where the chips are drawn, write to the projects model, refresh, and let
// settleFrom animate the chips to their new frames.
QList<StatsProjectChip> StatsProjectFilterRow::reorderableChips() const
{
    QList<StatsProjectChip> chips;
    for (const StatsProjectChip &chip : m_chips) {
        if (chip.filter.kind != StatsProjectFilter::Kind::all)
            chips.push_back(chip);
    }
    return chips;
}

double StatsProjectFilterRow::chipOffset(const QString &chipID) const
{
    // The dragged chip follows the pointer without animation; the others use their animated
    // offset, or 0 if they have never been shifted.
    if (isDragged(chipID))
        return m_dragTranslation;
    const auto it = m_offsets.constFind(chipID);
    return it == m_offsets.constEnd() ? 0 : (*it)->value();
}

bool StatsProjectFilterRow::isDragged(const QString &chipID) const
{
    return m_drag && m_drag->chipID == chipID;
}

std::optional<ChipDrag> StatsProjectFilterRow::makeDrag(double startX, const QString &chipID) const
{
    const std::optional<QRectF> frame = recordedFrame(chipID);
    if (!frame)
        return std::nullopt;
    const QList<StatsProjectChip> chips = reorderableChips();
    ChipDrag drag;
    drag.fromIndex = -1;
    double lo = frame->left();
    double hi = frame->right();
    for (int i = 0; i < chips.size(); ++i) {
        const QString id = chips[i].id();
        const std::optional<QRectF> other = recordedFrame(id);
        // One missing frame cancels the whole drag, because the limits and the neighbours' centres
        // need all of them.
        if (!other)
            return std::nullopt;
        lo = std::min(lo, other->left());
        hi = std::max(hi, other->right());
        // No project id stands for the Free Flow chip here and in the order lists below.
        const std::optional<QUuid> project
            = chips[i].project ? std::optional<QUuid>(chips[i].project->id) : std::nullopt;
        if (id == chipID) {
            drag.fromIndex = i;
            drag.projectID = project;
        } else {
            drag.neighbours.push_back({ id, project, other->center().x() });
        }
    }
    // A chip with a frame that is not reorderable, such as All, ends here.
    if (drag.fromIndex < 0)
        return std::nullopt;
    drag.chipID = chipID;
    drag.width = frame->width();
    drag.baseCenter = frame->center().x();
    drag.startX = startX;
    drag.targetIndex = drag.fromIndex;
    if (const std::optional<QString> selected = selectedChipID())
        drag.highlightRect = recordedFrame(*selected);
    // Centres within these limits keep the chip inside the span of the reorderable chips: for a
    // span of 40 to 240 and a width of 60 they are 70 to 210.
    drag.minCenter = lo + drag.width / 2;
    drag.maxCenter = hi - drag.width / 2;
    return drag;
}

void StatsProjectFilterRow::dragChanged(
    double translation, double startX, double locationX, const QString &chipID)
{
    // The threshold counts only until the drag exists; moving back to less than 4 afterwards does
    // not end it.
    if (!m_drag) {
        if (std::abs(translation) < dragThreshold)
            return;
        std::optional<ChipDrag> drag = makeDrag(startX, chipID);
        if (!drag)
            return;
        m_dragTranslation = drag->center(locationX) - drag->baseCenter;
        m_drag = std::move(drag);
    }
    updateDrag(locationX);
}

void StatsProjectFilterRow::updateDrag(double locationX)
{
    if (!m_drag)
        return;
    const double c = m_drag->center(locationX);
    m_dragTranslation = c - m_drag->baseCenter;
    const int target = m_drag->targetFor(c);
    // The neighbours are animated only when the target place changes, not at each pointer move.
    if (target != m_drag->targetIndex) {
        m_drag->targetIndex = target;
        refreshShifts();
    }
    update();
}

void StatsProjectFilterRow::refreshShifts()
{
    for (const Layout &l : m_layout) {
        if (isDragged(l.chipID))
            continue;
        const double target = m_drag ? m_drag->shift(l.chipID) : 0;
        // A chip that was never shifted and has nowhere to go needs no animated value.
        if (!m_offsets.contains(l.chipID) && target == 0)
            continue;
        MoreUI::AnimatedValue &offset = animated(m_offsets, l.chipID);
        // Compares with the target, not the present value, so a slide already on its way is not
        // restarted.
        if (offset.target() != target)
            offset.animateTo(target, spring(0.15));
    }
}

void StatsProjectFilterRow::dragEnded(double translation, const QString &chipID)
{
    // A release at or beyond the threshold with no drag, as when makeDrag found no frame, neither
    // drops nor selects.
    if (m_drag)
        finishDrag();
    else if (std::abs(translation) < dragThreshold)
        selectChip(chipID);
}

void StatsProjectFilterRow::finishDrag()
{
    // A copy, because commitDrop resets m_drag while it still reads the drag it was given.
    const ChipDrag drag = *m_drag;
    commitDrop(drag, drag.targetIndex != drag.fromIndex);
    m_dragTranslation = 0;
    update();
}

void StatsProjectFilterRow::commitDrop(const ChipDrag &drag, bool orderChanged)
{
    // Must come before the reset: chipOffset needs the drag and its translation to tell where the
    // dragged chip is drawn.
    const QHash<QString, double> before = drawnPositions();
    m_drag.reset();
    m_dragTranslation = 0;
    const QList<std::optional<QUuid>> order = drag.droppedOrder();
    QList<QUuid> ids;
    for (const std::optional<QUuid> &id : order) {
        // The Free Flow entry has no id; its place is stored separately as the slot.
        if (id)
            ids.push_back(*id);
    }
    // Also when nothing moved: the model then finds nothing to save.
    m_projects.applyOrder(ids);
    if (orderChanged)
        m_projects.setFreeFlowSlot(FreeFlowSlot::make(order));
    refresh();
    settleFrom(before);
}

void StatsProjectFilterRow::moveChip(const QString &chipID, int by)
{
    const QList<StatsProjectChip> chips = reorderableChips();
    QList<std::optional<QUuid>> order;
    int index = -1;
    for (int i = 0; i < chips.size(); ++i) {
        order.push_back(chips[i].project ? std::optional<QUuid>(chips[i].project->id) : std::nullopt);
        if (chips[i].id() == chipID)
            index = i;
    }
    const int other = index + by;
    // An unknown chip has index -1, so a move by +1 would give 0 and pass the other tests; index
    // is therefore tested too.
    if (index < 0 || other < 0 || other >= chips.size())
        return;
    // With the order A, Free Flow, B, moving B left gives A, B, Free Flow: the project ids stay A,
    // B and only the slot changes.
    order.swapItemsAt(index, other);
    const QHash<QString, double> before = drawnPositions();
    applyOrderWithFreeFlow(order);
    refresh();
    settleFrom(before);
}

void StatsProjectFilterRow::applyOrderWithFreeFlow(const QList<std::optional<QUuid>> &order)
{
    QList<QUuid> ids;
    for (const std::optional<QUuid> &id : order) {
        if (id)
            ids.push_back(*id);
    }
    m_projects.applyOrder(ids);
    m_projects.setFreeFlowSlot(FreeFlowSlot::make(order));
}

QHash<QString, double> StatsProjectFilterRow::drawnPositions() const
{
    QHash<QString, double> drawn;
    // Positions are in the row's content, without the scroll offset, like the frames settleFrom
    // compares them with.
    for (const Layout &l : m_layout)
        drawn.insert(l.chipID, l.frame.left() + chipOffset(l.chipID));
    return drawn;
}

void StatsProjectFilterRow::settleFrom(const QHash<QString, double> &drawnBefore)
{
    for (const Layout &l : m_layout) {
        const auto it = drawnBefore.constFind(l.chipID);
        // A chip that was not drawn before starts at its own frame and does not slide in.
        const double from = it == drawnBefore.constEnd() ? l.frame.left() : *it;
        // A chip drawn where it belongs may still carry an offset from the drag. If it was shifted
        // by 60 and its frame has now moved by 60, the offset must drop to 0 at once, so only
        // chips without an offset are skipped.
        if (from == l.frame.left() && !m_offsets.contains(l.chipID))
            continue;
        MoreUI::AnimatedValue &offset = animated(m_offsets, l.chipID);
        // A chip drawn at 100 whose new frame starts at 160 gets -60, so it appears unmoved and
        // then slides to 0.
        offset.setValue(from - l.frame.left());
        offset.animateTo(0, spring(0.15));
    }
    update();
}

} // namespace Tavelune
