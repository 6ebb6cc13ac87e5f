#pragma once

#include <map>
#include <vector>

class QWidget;

namespace MoreUI {

// Per window, the stack of active Escape handlers: one Escape press is taken
// by the top handler only. Main thread only.
class EscapeRegistry
{
public:
    using HandlerId = const void *;

    static EscapeRegistry &shared();

    // Puts the handler on top of the window's stack, wherever it was before.
    void push(HandlerId handler, const QWidget *window);
    // Takes the handler out of the window's stack; a stack left empty goes.
    void pop(HandlerId handler, const QWidget *window);
    bool isTop(HandlerId handler, const QWidget *window) const;
    bool contains(HandlerId handler, const QWidget *window) const;
    // The window's stack, bottom first; empty when the window has none.
    std::vector<HandlerId> stack(const QWidget *window) const;

private:
    std::map<const QWidget *, std::vector<HandlerId>> m_stacks;
};

} // namespace MoreUI
