#pragma once

#include "MoreUI/ContextMenu/ContextMenuCustContainer.h"

#include <QPointer>
#include <QRectF>
#include <QUuid>

#include <memory>
#include <vector>

class QKeyEvent;

namespace MoreUI {

class ContextMenuCustLevel;
class ContextMenuCustPanel;
class ContextMenuCustRow;

// Runs the context menu of one view: opens the root panel at a point,
// submenus beside their rows, keeps the stack of open levels and makes the
// panels behave as a menu. Every panel is a popup: a press outside all of
// them closes the whole menu (and still reaches what it was meant for),
// and the newest panel takes the keyboard: arrows move the highlight,
// Return, Enter and Space activate, Right opens a submenu, Left and Escape
// close the deepest submenu (Escape on the root closes the menu). Letting
// the controller go closes its menu.
class ContextMenuCustController final : public QObject
{
    Q_OBJECT
public:
    explicit ContextMenuCustController(QObject *parent = nullptr);
    ~ContextMenuCustController() override;

    using LevelStack = std::vector<std::shared_ptr<ContextMenuCustLevel>>;
    // The root level first, the deepest submenu last; empty while closed.
    const LevelStack &activeLevelStack() const { return m_stack; }
    QWidget *parentWindow() const { return m_parentWindow; }

    // Opens the menu with its top-left at `point` (screen coordinates),
    // closing one still open first. `view` is what was clicked: the menu
    // opens over its window and draws in its colour scheme.
    void open(const ContextMenuCustContent &content, QWidget *view, const QPoint &point);
    void openSubmenu(const std::shared_ptr<ContextMenuCustLevel> &level, const QUuid &rowID,
        const QRectF &rowFrame, const ContextMenuCustContent &content);
    void closeAll();
    // Closes the deepest submenu, never the root.
    void closeTopLevel();
    // Closes every level opened from `level`, directly or not.
    void closeChildren(ContextMenuCustLevel &level);

    // The keys described above; true when the key was taken.
    bool handleKeyDown(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Hit
    {
        ContextMenuCustPanel *panel = nullptr;
        ContextMenuCustRow *row = nullptr;
    };

    ContextMenuCustPanel *buildPanel(const std::shared_ptr<ContextMenuCustLevel> &level,
        const ContextMenuCustContent &content, QWidget *parent);
    void dropPanel(ContextMenuCustLevel &level);
    // The deepest open panel under a screen point, and its row there.
    Hit hitAt(const QPoint &globalPos) const;
    void pointerMoved(const QPoint &globalPos);

    LevelStack m_stack;
    QPointer<QWidget> m_parentWindow;
    QPointer<ContextMenuCustRow> m_hoveredRow;
    QPointer<ContextMenuCustRow> m_pressedRow;
    bool m_closing = false;
};

} // namespace MoreUI
