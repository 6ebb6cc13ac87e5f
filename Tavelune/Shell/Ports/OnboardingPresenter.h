#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

namespace Tavelune {

// Opens the first-run onboarding at a page; its finish shows the main panel.
// Until the onboarding is installed, the first run goes straight to the panel.
class OnboardingPresenter
{
public:
    virtual ~OnboardingPresenter() = default;

    static OnboardingPresenter &shared() { return SharedPort<OnboardingPresenter>::get(); }
    static void setShared(std::shared_ptr<OnboardingPresenter> presenter)
    {
        SharedPort<OnboardingPresenter>::set(std::move(presenter));
    }

    virtual void showPrelude(int initialPage);
};

} // namespace Tavelune
