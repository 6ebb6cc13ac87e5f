/*
 * Builds, places and tears down the chain of popup panels, and routes their input. Opening makes a
 * level, fills a container, wraps it in a panel, places it and only then shows it; the level goes
 * on the stack shared by all the methods here. The event filter on each panel sends pointer events
 * through a hit test to a row, and keys to the deepest level. Closing takes levels off the back of
 * the stack, so a submenu goes before the panel it hangs from.
 */
#include "MoreUI/ContextMenu/ContextMenuCustController.h"

#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/ContextMenu/ContextMenuCustPanel.h"
#include "MoreUI/ContextMenu/ContextMenuCustPlacement.h"
#include "MoreUI/ContextMenu/ContextMenuCustRow.h"

#include <QApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace MoreUI {

namespace {

constexpr double menuCornerRadius = 12;

// Hands a press that closed the menu on to the window under it, at once, so
// that the release the user makes next completes a click there.
void passOnPress(const QMouseEvent &press)
{
    // This relies on the panels being hidden already; otherwise the lookup would find the menu
    // itself.
    const QPoint global = press.globalPosition().toPoint();
    QWidget *under = QApplication::widgetAt(global);
    // An open modal dialog blocks other windows from input, and a press sent by hand would get
    // round that.
    QWidget *modal = QApplication::activeModalWidget();
    if (!under || (modal && under->window() != modal))
        return;
    QWindow *window = under->window()->windowHandle();
    if (!window)
        return;
    // The receiver is a top-level window, so the same point serves as both the local and the scene
    // position.
    const QPointF local = window->mapFromGlobal(press.globalPosition());
    QMouseEvent replay(press.type(), local, local, press.globalPosition(), press.button(), press.buttons(),
        press.modifiers(), press.pointingDevice());
    QCoreApplication::sendEvent(window, &replay);
}

// A null screen falls back to the primary one; the result is empty only when there is no screen at
// all.
std::optional<QRect> availableArea(QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? std::optional(screen->availableGeometry()) : std::nullopt;
}

} // namespace

ContextMenuCustController::ContextMenuCustController(QObject *parent)
    : QObject(parent)
{ }

// The panels are children of the view, not of the controller, so they would stay open if they were
// not closed here.
ContextMenuCustController::~ContextMenuCustController()
{
    closeAll();
}

ContextMenuCustPanel *ContextMenuCustController::buildPanel(
    const std::shared_ptr<ContextMenuCustLevel> &level, const ContextMenuCustContent &content,
    QWidget *parent)
{
    // Panels are deleted later, so a row can still hold this dismiss action after the controller
    // is gone; the guarded pointer makes it do nothing then.
    QPointer self(this);
    auto *container = new ContextMenuCustContainer(
        content,
        [self] {
            if (self)
                self->closeAll();
        },
        level, menuCornerRadius);
    // The panel takes over the container, and `parent` owns the panel. The rows have already
    // registered with the level by this point.
    auto *panel = new ContextMenuCustPanel(container, parent);
    panel->installEventFilter(this);
    level->setPanel(panel);
    return panel;
}

void ContextMenuCustController::open(
    const ContextMenuCustContent &content, QWidget *view, const QPoint &point)
{
    closeAll();
    m_parentWindow = view ? view->window() : nullptr;
    auto root = std::make_shared<ContextMenuCustLevel>();
    root->setController(this);
    ContextMenuCustPanel *panel = buildPanel(root, content, view);
    QScreen *screen = QGuiApplication::screenAt(point);
    // A point between screens belongs to none, so the view's own screen decides.
    if (!screen && view)
        screen = view->screen();
    // Placing reports the row frames, which highlights the first row before the panel is seen.
    // That highlight asks to close child levels, which does nothing while this level is not on the
    // stack.
    panel->place(rootMenuOrigin(point, panel->contentSize(), availableArea(screen)));
    m_stack = { root };
    panel->show();
}

void ContextMenuCustController::openSubmenu(const std::shared_ptr<ContextMenuCustLevel> &level,
    const QUuid &rowID, const QRectF &rowFrame, const ContextMenuCustContent &content)
{
    // Only one submenu can be open from a level, so the previous one and everything under it goes
    // first.
    closeChildren(*level);
    ContextMenuCustPanel *parentPanel = level->panel();
    if (!parentPanel)
        return;
    auto child = std::make_shared<ContextMenuCustLevel>();
    child->setController(this);
    child->setParentLevel(level);
    ContextMenuCustPanel *panel = buildPanel(child, content, parentPanel);
    panel->place(submenuOrigin(parentPanel->contentGeometry(), rowFrame, panel->contentSize(),
        availableArea(parentPanel->screen())));
    level->setOpenChild(child, rowID);
    m_stack.push_back(child);
    panel->show();
}

void ContextMenuCustController::dropPanel(ContextMenuCustLevel &level)
{
    ContextMenuCustPanel *panel = level.panel();
    if (!panel)
        return;
    // While the flag is set, a Hide event reaching a panel is not taken for the platform closing
    // the menu. The old value is restored, so nested calls keep the flag up until the outermost
    // one ends.
    const bool wasClosing = m_closing;
    m_closing = true;
    panel->removeEventFilter(this);
    panel->hide();
    // The call may come from an event this very panel or one of its rows is still handling, so it
    // must not be deleted at once.
    panel->deleteLater();
    m_closing = wasClosing;
}

// With root, A and B on the stack, closing the children of root keeps one level and drops B, then
// A. A level not on the stack is left alone.
void ContextMenuCustController::closeChildren(ContextMenuCustLevel &level)
{
    const auto found = std::find_if(
        m_stack.begin(), m_stack.end(), [&level](const auto &open) { return open.get() == &level; });
    if (found == m_stack.end())
        return;
    const size_t keep = size_t(found - m_stack.begin()) + 1;
    while (m_stack.size() > keep) {
        const std::shared_ptr<ContextMenuCustLevel> last = m_stack.back();
        // Leaving the stack before the panel is dropped means a nested call never meets this level
        // again; the local pointer keeps it alive meanwhile.
        m_stack.pop_back();
        dropPanel(*last);
    }
    level.setOpenChild(nullptr, std::nullopt);
}

void ContextMenuCustController::closeTopLevel()
{
    if (m_stack.size() < 2)
        return;
    const std::shared_ptr<ContextMenuCustLevel> last = m_stack.back();
    m_stack.pop_back();
    if (auto parent = last->parentLevel())
        parent->setOpenChild(nullptr, std::nullopt);
    // The popup below becomes the active one again and takes the keyboard.
    dropPanel(*last);
}

void ContextMenuCustController::closeAll()
{
    while (!m_stack.empty()) {
        const std::shared_ptr<ContextMenuCustLevel> last = m_stack.back();
        m_stack.pop_back();
        dropPanel(*last);
    }
    // A new menu must not inherit the hover or a half-finished click from this one.
    m_hoveredRow = nullptr;
    m_pressedRow = nullptr;
}

bool ContextMenuCustController::handleKeyDown(const QKeyEvent &event)
{
    // A copy, not a reference: activating a row can close the menu and empty the stack while the
    // level is still running.
    const std::shared_ptr<ContextMenuCustLevel> top = m_stack.empty() ? nullptr : m_stack.back();
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (top)
            top->activateHighlighted();
        return true;
    case Qt::Key_Escape:
        if (m_stack.size() >= 2)
            closeTopLevel();
        else
            closeAll();
        return true;
    // On the root this closes nothing, yet the key still counts as taken.
    case Qt::Key_Left:
        closeTopLevel();
        return true;
    case Qt::Key_Right:
        if (top)
            top->openHighlightedSubmenu();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (top)
            top->moveHighlight(event.key() == Qt::Key_Down ? 1 : -1);
        return true;
    default:
        return false;
    }
}

// Searches from the deepest level because a submenu overlaps its parent. A panel with a null row
// means padding or a gap; no panel means outside, and the shadow margin counts as outside.
ContextMenuCustController::Hit ContextMenuCustController::hitAt(const QPoint &globalPos) const
{
    for (auto level = m_stack.rbegin(); level != m_stack.rend(); ++level) {
        ContextMenuCustPanel *panel = (*level)->panel();
        if (!panel || !panel->isVisible() || !panel->contentGeometry().contains(globalPos))
            continue;
        return { panel, panel->content()->rowAt(panel->content()->mapFromGlobal(globalPos)) };
    }
    return {};
}

void ContextMenuCustController::pointerMoved(const QPoint &globalPos)
{
    ContextMenuCustRow *row = hitAt(globalPos).row;
    // Small movements within one row are ignored, so a highlight moved by the keyboard is not
    // pulled back until the pointer enters a row anew.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    // Leaving a row changes nothing: the highlight stays until another row takes it.
    if (row)
        row->pointerEntered();
}

bool ContextMenuCustController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        pointerMoved(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second quick press, so it has to count as a press
    // too.
    case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const Hit hit = hitAt(at);
        m_pressedRow = hit.row;
        // Outside every panel: the menu closes, and the press goes on to
        // what lies under it.
        if (!hit.panel) {
            // Closing comes first, so that the lookup under the pointer no longer finds a panel.
            closeAll();
            passOnPress(*static_cast<QMouseEvent *>(event));
        }
        return true;
    }
    // A click needs its press and release on the same row: pressing one and releasing on another
    // does nothing. The pressed row is cleared first, because the click may close the menu.
    case QEvent::MouseButtonRelease: {
        ContextMenuCustRow *row = hitAt(static_cast<QMouseEvent *>(event)->globalPosition().toPoint()).row;
        const bool same = row && row == m_pressedRow;
        m_pressedRow = nullptr;
        if (same)
            row->click();
        return true;
    }
    case QEvent::KeyPress:
        return handleKeyDown(*static_cast<QKeyEvent *>(event));
    case QEvent::Hide:
        // The platform closed a panel (another program took the focus, say):
        // the whole menu goes.
        if (!m_closing && qobject_cast<ContextMenuCustPanel *>(watched))
            closeAll();
        return false;
    default:
        return false;
    }
}

} // namespace MoreUI
