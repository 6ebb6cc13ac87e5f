#include "MoreUI/Helpers/MenuPopup.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace MoreUI {

namespace {

constexpr char switchesProperty[] = "MoreUI.menuOfSwitches";

bool choosable(const QAction *action)
{
    return !action->isSeparator() && action->isVisible() && action->isEnabled();
}

} // namespace

MenuOpening menuOpening(const QContextMenuEvent &event)
{
    return event.reason() == QContextMenuEvent::Keyboard ? MenuOpening::keys : MenuOpening::pointer;
}

void popupMenu(QMenu &menu, const QPoint &globalPos, MenuOpening opening)
{
    menu.popup(globalPos);
    if (opening == MenuOpening::keys)
        activateFirstChoice(menu);
}

QAction *execMenu(QMenu &menu, const QPoint &globalPos, MenuOpening opening)
{
    // The menu is shown once its own loop runs.
    if (opening == MenuOpening::keys)
        QMetaObject::invokeMethod(
            &menu, [&menu] { activateFirstChoice(menu); }, Qt::QueuedConnection);
    return menu.exec(globalPos);
}

void activateFirstChoice(QMenu &menu)
{
    const QList<QAction *> actions = menu.actions();
    QAction *target = nullptr;
    if (!menu.property(switchesProperty).toBool()) {
        for (QAction *action : actions) {
            if (choosable(action) && action->isChecked()) {
                target = action;
                break;
            }
        }
    }
    if (!target) {
        const auto first = std::find_if(actions.begin(), actions.end(), choosable);
        target = first == actions.end() ? nullptr : *first;
    }
    if (!target)
        return;
    // QMenu::setActiveAction would open a submenu under its item: the Down
    // key walks to the item as a user's keys do, and the menu tells
    // assistive technology which item has the focus.
    for (qsizetype step = 0; step < actions.size() && menu.activeAction() != target; ++step) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &down);
    }
}

void markAsSwitches(QMenu &menu)
{
    menu.setProperty(switchesProperty, true);
}

PressOrigin::PressOrigin(QWidget &control)
    : QObject(&control)
{
    control.installEventFilter(this);
}

bool PressOrigin::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The control acts on the event after this filter; the flag holds
        // until the event loop takes the next event.
        m_pointer = true;
        QMetaObject::invokeMethod(
            this, [this] { m_pointer = false; }, Qt::QueuedConnection);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        m_pointer = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace MoreUI
