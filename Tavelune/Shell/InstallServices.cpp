#include "Tavelune/Shell/InstallServices.h"

#include "Tavelune/LoFi/LoFiEndpointOverride.h"
#include "Tavelune/Shell/AppBottomPanelPages.h"
#include "Tavelune/Shell/PanelMenuActions.h"
#include "Tavelune/Sound/AmbientMurmelPlayer.h"
#include "Tavelune/Sound/OutputRouteGuard.h"
#include "Tavelune/WhatsNew/ProcessPerfSampler.h"
#include "Tavelune/WhatsNew/ReviewBookkeeping.h"

namespace Tavelune {

void installServices()
{
    // Every subsystem that replaces a port adds its one install line here.
    MurmelPlayer::setShared(Vodoziriru::makeObservable<AmbientMurmelPlayer>());
    MainMenuActions::setShared(std::make_shared<PanelMenuActions>());
    AudioRouteGuard::setFactory([] { return std::make_unique<OutputRouteGuard>(); });
    BottomPanelPages::setShared(std::make_shared<AppBottomPanelPages>());
    applyLoFiEndpointOverride();
    ReviewPromptService::setShared(std::make_shared<ReviewBookkeeping>());
    PerfSampler::setShared(std::shared_ptr<PerfSampler>(&ProcessPerfSampler::shared(), [](PerfSampler *) { }));
}

} // namespace Tavelune
