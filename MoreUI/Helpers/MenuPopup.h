#pragma once

#include <QObject>
#include <QPoint>

class QAction;
class QContextMenuEvent;
class QMenu;
class QWidget;

namespace MoreUI {

// How a menu was asked for. Opened by keys (or by an assistive technology's
// press), a menu opens with an item active, so a screen reader speaks it and
// Return runs it; opened by the pointer, it opens with none, as a click expects.
enum class MenuOpening { pointer, keys };

MenuOpening menuOpening(const QContextMenuEvent &event);

// Shows the menu at the global point and returns at once.
void popupMenu(QMenu &menu, const QPoint &globalPos, MenuOpening opening);
// Shows the menu at the global point and returns the item chosen once it closed.
QAction *execMenu(QMenu &menu, const QPoint &globalPos, MenuOpening opening);

// Makes the menu's checked item active, or else its first enabled one, as the
// arrow keys do: a submenu's item is only made active, not opened. A menu of
// switches makes its first enabled item active.
void activateFirstChoice(QMenu &menu);

// Marks a menu whose check items are independent switches (show this block,
// show that one), not one choice: opened by keys it starts at its first item,
// so Return right away changes no switch that happens to be the first on.
void markAsSwitches(QMenu &menu);

// Tells whether a control's press came from the pointer: only while a mouse
// press or release is being delivered to it. Anything else that presses it
// (Space, Return, an assistive technology) counts as keys.
class PressOrigin final : public QObject
{
public:
    explicit PressOrigin(QWidget &control);

    MenuOpening opening() const { return m_pointer ? MenuOpening::pointer : MenuOpening::keys; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_pointer = false;
};

} // namespace MoreUI
