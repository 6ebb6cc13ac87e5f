/*
 * Keeps handler addresses in one vector per window, the back being the top of the stack; the
 * pointers are compared and used as keys, not followed.
 */
#include "MoreUI/Helpers/EscapeRegistry.h"

#include <algorithm>

namespace MoreUI {

EscapeRegistry &EscapeRegistry::shared()
{
    static EscapeRegistry registry;
    return registry;
}

void EscapeRegistry::push(HandlerId handler, const QWidget *window)
{
    std::vector<HandlerId> &handlers = m_stacks[window];
    // Erasing first keeps a handler in a stack at most once: pushing A onto [A, B] gives [B, A].
    std::erase(handlers, handler);
    handlers.push_back(handler);
}

void EscapeRegistry::pop(HandlerId handler, const QWidget *window)
{
    // Null means the caller was registered nowhere.
    if (!window)
        return;
    const auto found = m_stacks.find(window);
    if (found == m_stacks.end())
        return;
    std::erase(found->second, handler);
    // Dropped so that the map holds no keys of windows without handlers.
    if (found->second.empty())
        m_stacks.erase(found);
}

bool EscapeRegistry::isTop(HandlerId handler, const QWidget *window) const
{
    const auto found = m_stacks.find(window);
    return found != m_stacks.end() && !found->second.empty() && found->second.back() == handler;
}

bool EscapeRegistry::contains(HandlerId handler, const QWidget *window) const
{
    const auto found = m_stacks.find(window);
    return found != m_stacks.end() && std::ranges::find(found->second, handler) != found->second.end();
}

std::vector<EscapeRegistry::HandlerId> EscapeRegistry::stack(const QWidget *window) const
{
    const auto found = m_stacks.find(window);
    return found == m_stacks.end() ? std::vector<HandlerId>() : found->second;
}

} // namespace MoreUI
