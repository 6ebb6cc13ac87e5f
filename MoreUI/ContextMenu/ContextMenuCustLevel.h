#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace MoreUI {

class ContextMenuCustController;
class ContextMenuCustPanel;

// One open panel of a context menu: its rows from top to bottom, where they
// are, which is highlighted, what each does when activated and which
// submenu is open from it. Rows register themselves; the keyboard moves the
// highlight along the rows that reported a frame. Main thread only.
class ContextMenuCustLevel final : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;
    // Runs a row's action; false when the row refused (it was disabled).
    using Trigger = std::function<bool()>;

    std::optional<QUuid> highlightedID() const { return m_highlightedID; }
    // Row ids by their frames' top edges; exactly the keys of frames().
    const std::vector<QUuid> &order() const { return m_order; }
    // In the panel content's coordinates.
    const std::map<QUuid, QRectF> &frames() const { return m_frames; }
    bool hasLeafTrigger(const QUuid &id) const { return m_leafTriggers.contains(id); }
    bool hasSubmenuOpener(const QUuid &id) const { return m_submenuOpeners.contains(id); }

    // A row is either an action row or a submenu row: it registers one of
    // the two under its id, replacing what was there.
    void setLeafTrigger(const QUuid &id, Trigger trigger);
    void setSubmenuOpener(const QUuid &id, Action opener);

    // A change of highlight closes the submenus open from this level.
    void setHighlight(std::optional<QUuid> id);
    // Forgets a row that went away or was disabled; a highlight on it moves
    // to the topmost row.
    void unregisterRow(const QUuid &id);
    // Takes the rows' frames; highlights the topmost row when nothing
    // (or a row no longer there) is highlighted.
    void updateFrames(std::map<QUuid, QRectF> frames);
    // +1 down, -1 up, wrapping round.
    void moveHighlight(int by);
    // Opens the highlighted row's submenu, or runs its trigger and, when the
    // row took it, closes the whole menu.
    void activateHighlighted();
    void openHighlightedSubmenu();

    ContextMenuCustPanel *panel() const;
    void setPanel(ContextMenuCustPanel *panel);
    ContextMenuCustController *controller() const;
    void setController(ContextMenuCustController *controller);
    std::shared_ptr<ContextMenuCustLevel> parentLevel() const { return m_parentLevel.lock(); }
    void setParentLevel(const std::shared_ptr<ContextMenuCustLevel> &parent) { m_parentLevel = parent; }
    const std::shared_ptr<ContextMenuCustLevel> &openChildLevel() const { return m_openChildLevel; }
    std::optional<QUuid> openChildForID() const { return m_openChildForID; }
    void setOpenChild(std::shared_ptr<ContextMenuCustLevel> child, std::optional<QUuid> forID);

signals:
    void highlightChanged();

private:
    std::optional<QUuid> m_highlightedID;
    std::vector<QUuid> m_order;
    std::map<QUuid, QRectF> m_frames;
    std::map<QUuid, Trigger> m_leafTriggers;
    std::map<QUuid, Action> m_submenuOpeners;
    QPointer<ContextMenuCustPanel> m_panel;
    QPointer<ContextMenuCustController> m_controller;
    std::weak_ptr<ContextMenuCustLevel> m_parentLevel;
    std::shared_ptr<ContextMenuCustLevel> m_openChildLevel;
    std::optional<QUuid> m_openChildForID;
};

} // namespace MoreUI
