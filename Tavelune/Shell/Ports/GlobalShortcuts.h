#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

#include <QKeySequence>
#include <QString>

#include <functional>

namespace Tavelune {

// The keyboard-shortcut facility: named global shortcuts the user can change,
// each with the action its key press runs.
class GlobalShortcuts
{
public:
    // The shortcut that shows and hides the main panel.
    static constexpr auto toggleMainWindow = "Show/Hide Tavelune";

    virtual ~GlobalShortcuts() = default;

    static GlobalShortcuts &shared() { return SharedPort<GlobalShortcuts>::get(); }
    static void setShared(std::shared_ptr<GlobalShortcuts> shortcuts)
    {
        SharedPort<GlobalShortcuts>::set(std::move(shortcuts));
    }

    // Whether an entry is stored for the name, whatever it holds.
    virtual bool hasEntry(const QString &name) const
    {
        Q_UNUSED(name)
        return false;
    }
    virtual void setShortcut(const QString &name, const QKeySequence &keys)
    {
        Q_UNUSED(name)
        Q_UNUSED(keys)
    }
    virtual void onKeyDown(const QString &name, std::function<void()> action)
    {
        Q_UNUSED(name)
        Q_UNUSED(action)
    }
};

} // namespace Tavelune
