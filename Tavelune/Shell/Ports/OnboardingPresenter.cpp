/*
 * Falls back to showing the main panel, whatever page is asked for, if a delegate exists.
 */
#include "Tavelune/Shell/Ports/OnboardingPresenter.h"

#include "Tavelune/Shell/AppDelegate.h"

namespace Tavelune {

void OnboardingPresenter::showPrelude(int initialPage)
{
    Q_UNUSED(initialPage)
    if (AppDelegate *delegate = AppDelegate::shared())
        delegate->showMainPanel(true);
}

} // namespace Tavelune
