/*
 * Escapes the title for QAction and routes its triggered signal, raised by click and shortcut
 * alike, into the stored closure. An empty closure makes choosing the item do nothing.
 */
#include "MoreUI/MenuItemCust/MenuItemCust.h"

namespace MoreUI {

MenuItemCust::MenuItemCust(
    const QString &title, const QKeySequence &keyEquivalent, std::function<void()> handler, QObject *parent)
    : QAction(QString(title).replace(QLatin1Char('&'), QLatin1String("&&")), parent)
    , m_handler(std::move(handler))
{
    setShortcut(keyEquivalent);
    connect(this, &QAction::triggered, this, &MenuItemCust::invoke);
}

void MenuItemCust::invoke()
{
    if (m_handler)
        m_handler();
}

} // namespace MoreUI
