#pragma once

#include <QAction>
#include <QKeySequence>

#include <functional>

namespace MoreUI {

// A menu item that runs a closure each time it is chosen, by a click or by
// its shortcut. The title is shown as it is: an "&" in it is a character,
// not a mnemonic. An empty shortcut gives an item without one.
class MenuItemCust final : public QAction
{
    Q_OBJECT
public:
    MenuItemCust(const QString &title, const QKeySequence &keyEquivalent, std::function<void()> handler,
        QObject *parent = nullptr);

    // Runs the closure once.
    void invoke();

private:
    std::function<void()> m_handler;
};

} // namespace MoreUI
