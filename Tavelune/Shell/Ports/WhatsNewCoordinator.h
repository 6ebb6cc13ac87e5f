#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

namespace Tavelune {

// The What's New window's launch check as the application shell drives it.
class WhatsNewCoordinator
{
public:
    virtual ~WhatsNewCoordinator() = default;

    static WhatsNewCoordinator &shared() { return SharedPort<WhatsNewCoordinator>::get(); }
    static void setShared(std::shared_ptr<WhatsNewCoordinator> coordinator)
    {
        SharedPort<WhatsNewCoordinator>::set(std::move(coordinator));
    }

    // Whether settings were stored before this run started: the program was used before.
    bool hadExistingConfigAtLaunch() const { return m_hadExistingConfigAtLaunch; }
    void setHadExistingConfigAtLaunch(bool had) { m_hadExistingConfigAtLaunch = had; }

    // Presents the window when this version has not been seen yet.
    virtual void checkOnLaunch() { }

private:
    bool m_hadExistingConfigAtLaunch = false;
};

} // namespace Tavelune
