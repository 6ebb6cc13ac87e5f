/*
 * Keeps one list of actions and puts it into every submenu asked for, so that a title, key or
 * enabled state set once holds in them together. Subclasses fill the list through add() and
 * addSeparator(), then call refresh(). addTo() records which submenus are open, and refresh() goes
 * by that record.
 */
#include "Tavelune/Shell/CommandMenu.h"

#include "MoreUI/Helpers/MenuItemAccessibility.h"
#include "MoreUI/Localization/Localized.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace Tavelune {

CommandMenu::CommandMenu(QString titleKey, QObject *parent)
    : QObject(parent)
    , m_titleKey(std::move(titleKey))
{ }

QString CommandMenu::title() const
{
    return MoreUI::localized(m_titleKey);
}

QAction *CommandMenu::add(std::function<void()> act, std::function<bool()> acts)
{
    auto *action = new QAction(this);
    connect(action, &QAction::triggered, this, [act = std::move(act)] { act(); });
    m_actions.append(action);
    m_acts.append(std::move(acts));
    return action;
}

void CommandMenu::addSeparator()
{
    // The index of the action that comes next: Help adds two actions first, so its first separator
    // is stored as 2 and drawn before the third. One added after the last action is not drawn.
    m_separatorsBefore.append(int(m_actions.size()));
}

QMenu *CommandMenu::addTo(QMenu &parent)
{
    refresh();
    QMenu *menu = parent.addMenu(title());
    // Its actions go into every menu made from it.
    MoreUI::bindMenuItemsOnShow(*menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        m_openMenus.append(menu);
        refresh();
    });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        m_openMenus.removeAll(menu);
        refresh();
    });
    // A menu deleted while open leaves the keys live too.
    connect(menu, &QObject::destroyed, this, [this](QObject *gone) {
        m_openMenus.removeAll(gone);
        refresh();
    });
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_separatorsBefore.contains(i))
            menu->addSeparator();
        menu->addAction(m_actions[i]);
    }
    return menu;
}

void CommandMenu::installShortcuts(QWidget &window) const
{
    for (QAction *action : m_actions) {
        if (!action->shortcut().isEmpty())
            window.addAction(action);
    }
}

void CommandMenu::refresh()
{
    updateTitles();
    for (int i = 0; i < m_actions.size(); ++i) {
        // An action added without a test keeps the enabled state its subclass gave it. With no
        // menu open the test is not asked.
        if (m_acts[i])
            m_actions[i]->setEnabled(m_openMenus.isEmpty() || m_acts[i]());
    }
}

} // namespace Tavelune
