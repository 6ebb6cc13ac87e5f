#pragma once

#include "MoreUI/Helpers/DynamicColor.h"

#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Flow/Published.h"

#include <QPointer>

#include <memory>

namespace MoreUI {

// Watches the modifier keys for the whole program and says whether help
// bubbles are showing: while every modifier of `flagsToReact` is held (Alt
// by default; Linux reports neither Fn nor Caps Lock as a modifier). It also
// notes whether exactly those modifiers, and no other, were ever held since
// start. The watch is an in-process event filter on key events of modifier
// keys; it never takes an event and never grabs the keyboard.
class HelpOverlayManager final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    // Created on first use and never released.
    static HelpOverlayManager &shared();

    HelpOverlayManager();
    ~HelpOverlayManager() override;

    Vodoziriru::Published<bool> helpEnabled { this, true };
    Vodoziriru::Published<DynamicColor> background { this, DynamicColor::fromHex(0xFFFFFF, 0x202020) };
    // Assigning it replaces the key watch, one turn of the main loop later.
    Vodoziriru::Published<Qt::KeyboardModifiers> flagsToReact { this, Qt::AltModifier };

    bool isShowing() const { return m_isShowing.get(); }
    bool shownAtLeastOnce() const { return m_shownAtLeastOnce.get(); }

signals:
    void isShowingChanged(bool showing);

private:
    class Monitor;

    void installMonitor();
    void flagsChanged(Qt::KeyboardModifiers held);

    std::shared_ptr<Vodoziriru::Flow::Pool> m_pool;
    std::unique_ptr<Monitor> m_monitor;
    Vodoziriru::Published<bool> m_isShowing { this, false, &HelpOverlayManager::isShowingChanged };
    Vodoziriru::Published<bool> m_shownAtLeastOnce { this, false };
};

} // namespace MoreUI
