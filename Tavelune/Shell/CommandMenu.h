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
// Items are never disabled: one that does not apply now does nothing. Main thread.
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
    // Works the titles and check marks out again.
    void refresh();

protected:
    QAction *add(std::function<void()> act);
    void addSeparator();
    // Sets titles and check marks from the current state.
    virtual void updateTitles() = 0;

private:
    QString m_titleKey;
    QList<QAction *> m_actions;
    QList<int> m_separatorsBefore;
};

} // namespace Tavelune
