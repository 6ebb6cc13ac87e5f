/*
 * Keeps the state of one panel: the highlighted row, the frames, the order taken from them, and
 * what each row does. Every highlight change passes through setHighlight(), which tells the rows
 * and then has the controller close deeper levels. Frame reports and departing rows can also move
 * the highlight, so it doesn't stay on a row that has left.
 */
#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"

#include "MoreUI/ContextMenu/ContextMenuCustController.h"
#include "MoreUI/ContextMenu/ContextMenuCustPanel.h"

#include <algorithm>

namespace MoreUI {

// Null once the panel has been destroyed, because the level holds it by guarded pointer without
// owning it.
ContextMenuCustPanel *ContextMenuCustLevel::panel() const
{
    return m_panel;
}

void ContextMenuCustLevel::setPanel(ContextMenuCustPanel *panel)
{
    m_panel = panel;
}

ContextMenuCustController *ContextMenuCustLevel::controller() const
{
    return m_controller;
}

void ContextMenuCustLevel::setController(ContextMenuCustController *controller)
{
    m_controller = controller;
}

// The other map is cleared so that an id is in one map at most; activation looks at the openers
// first, and a stale one would hide the trigger.
void ContextMenuCustLevel::setLeafTrigger(const QUuid &id, Trigger trigger)
{
    m_submenuOpeners.erase(id);
    m_leafTriggers[id] = std::move(trigger);
}

void ContextMenuCustLevel::setSubmenuOpener(const QUuid &id, Action opener)
{
    m_leafTriggers.erase(id);
    m_submenuOpeners[id] = std::move(opener);
}

void ContextMenuCustLevel::setOpenChild(
    std::shared_ptr<ContextMenuCustLevel> child, std::optional<QUuid> forID)
{
    m_openChildLevel = std::move(child);
    m_openChildForID = forID;
}

void ContextMenuCustLevel::setHighlight(std::optional<QUuid> id)
{
    // Setting the same row again must do nothing: the pointer coming back from a submenu to its
    // row would otherwise close that submenu.
    if (id == m_highlightedID)
        return;
    // Stored before the signal, since rows compare their id with it when they redraw.
    m_highlightedID = id;
    emit highlightChanged();
    if (m_controller)
        m_controller->closeChildren(*this);
}

void ContextMenuCustLevel::unregisterRow(const QUuid &id)
{
    m_leafTriggers.erase(id);
    m_submenuOpeners.erase(id);
    // The row leaves the order before a successor is picked, so it can't be chosen again.
    std::erase(m_order, id);
    m_frames.erase(id);
    if (m_highlightedID == id)
        setHighlight(m_order.empty() ? std::nullopt : std::optional(m_order.front()));
}

void ContextMenuCustLevel::updateFrames(std::map<QUuid, QRectF> frames)
{
    m_frames = std::move(frames);
    m_order.clear();
    for (const auto &[id, frame] : m_frames)
        m_order.push_back(id);
    // The map runs in id order, so rows with equal top edges keep that order.
    std::stable_sort(m_order.begin(), m_order.end(),
        [this](const QUuid &a, const QUuid &b) { return m_frames.at(a).top() < m_frames.at(b).top(); });
    if (!m_highlightedID || !m_frames.contains(*m_highlightedID))
        setHighlight(m_order.empty() ? std::nullopt : std::optional(m_order.front()));
}

void ContextMenuCustLevel::moveHighlight(int by)
{
    if (m_order.empty())
        return;
    const auto n = qsizetype(m_order.size());
    const auto found
        = m_highlightedID ? std::find(m_order.begin(), m_order.end(), *m_highlightedID) : m_order.end();
    // With no usable starting point, down begins at the first row and up at the last.
    if (found == m_order.end()) {
        setHighlight(by < 0 ? m_order.back() : m_order.front());
        return;
    }
    const qsizetype i = found - m_order.begin();
    // The double remainder keeps the index in range for negative steps: with three rows, up from 0
    // gives (-1 + 3) % 3 = 2, and down from 2 gives 0.
    setHighlight(m_order[size_t(((i + by) % n + n) % n)]);
}

void ContextMenuCustLevel::activateHighlighted()
{
    if (!m_highlightedID)
        return;
    const QUuid id = *m_highlightedID;
    if (const auto opener = m_submenuOpeners.find(id); opener != m_submenuOpeners.end()) {
        const Action open = opener->second; // the opener may change the map
        open();
        return;
    }
    if (const auto trigger = m_leafTriggers.find(id); trigger != m_leafTriggers.end()) {
        // Copied because the action may remove its row, and the map entry with it. A refused
        // action leaves the menu open, and the controller is checked only afterwards, as the
        // action may have destroyed it.
        const Trigger run = trigger->second;
        if (run() && m_controller)
            m_controller->closeAll();
    }
}

void ContextMenuCustLevel::openHighlightedSubmenu()
{
    if (!m_highlightedID)
        return;
    // An action row has no opener, so nothing happens and its action does not run.
    if (const auto opener = m_submenuOpeners.find(*m_highlightedID); opener != m_submenuOpeners.end()) {
        const Action open = opener->second;
        open();
    }
}

} // namespace MoreUI
