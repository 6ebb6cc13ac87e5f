#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

namespace Tavelune {

// The What's New window as the application shell drives it: the launch check
// and the Help menu's on-demand presentation.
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
    // A first launch, which makes no check: keeps this version as the last
    // launched one, so that the next launch does not take it for an update.
    virtual void recordFirstLaunch() { }
    // Presents the window with every release, whatever was seen before. Until
    // the window is part of the program this says that it is not there yet.
    virtual void showManually();

private:
    bool m_hadExistingConfigAtLaunch = false;
};

} // namespace Tavelune
