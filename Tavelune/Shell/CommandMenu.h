#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace Tavelune {

// One menu of commands: its actions, separated in groups, with titles worked
// out again whenever what they show may have changed. The same actions go
// into every menu made from it and into the main panel, where their keys act.
// While a menu made from it is open, an item that would do nothing now is shown
// disabled; its key stays bound in the panel, where it does nothing then, so
// the items are enabled again whenever no such menu is open. Main thread.
class CommandMenu : public QObject
{
    Q_OBJECT
public:
    CommandMenu(QString titleKey, QObject *parent);

    QString title() const;
    const QList<QAction *> &actions() const { return m_actions; }
    // A new submenu of `parent` with the actions (and their separators).
    QMenu *addTo(QMenu &parent);
    // Makes the keys act while `window` is active.
    void installShortcuts(QWidget &window) const;
    // Works the titles, check marks and, while a menu is open, the enabled
    // states out again.
    void refresh();
    // Whether a menu made from it is open now.
    bool isOpen() const { return !m_openMenus.isEmpty(); }

protected:
    // `acts` tells whether the item would do anything now; without it the item
    // always acts.
    QAction *add(std::function<void()> act, std::function<bool()> acts = {});
    void addSeparator();
    // Sets titles and check marks from the current state.
    virtual void updateTitles() = 0;

private:
    QString m_titleKey;
    QList<QAction *> m_actions;
    QList<std::function<bool()>> m_acts;
    QList<int> m_separatorsBefore;
    QList<const QObject *> m_openMenus; // never dereferenced
};

} // namespace Tavelune
