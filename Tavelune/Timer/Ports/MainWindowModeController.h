#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

namespace Tavelune {

// The main window's mode (level, behaviour on spaces), including the alarm mode
// an expired countdown puts it in.
class MainWindowModeController
{
public:
    virtual ~MainWindowModeController() = default;

    static MainWindowModeController &shared() { return SharedPort<MainWindowModeController>::get(); }
    static void setShared(std::shared_ptr<MainWindowModeController> controller)
    {
        SharedPort<MainWindowModeController>::set(std::move(controller));
    }

    bool isAlarmActive() const { return m_isAlarmActive; }
    void setIsAlarmActive(bool active) { m_isAlarmActive = active; }

    // Re-applies the current mode to the main window.
    virtual void applyToMainWindow() { }

private:
    bool m_isAlarmActive = false;
};

} // namespace Tavelune
