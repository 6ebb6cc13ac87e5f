#include "Tavelune/Shell/InstallServices.h"

#include "Platform/UserDefaults.h"
#include "Tavelune/Analytics/OptInAnalyticsService.h"
#include "Tavelune/Analytics/UsageAnalyticsWiring.h"
#include "Tavelune/LoFi/LoFiEndpointOverride.h"
#include "Tavelune/Shell/AppBottomPanelPages.h"
#include "Tavelune/Shell/PanelMenuActions.h"
#include "Tavelune/Sound/AmbientMurmelPlayer.h"
#include "Tavelune/Sound/OutputRouteGuard.h"

namespace Tavelune {

void installServices()
{
    // Every subsystem that replaces a port adds its one install line here.
    MurmelPlayer::setShared(Vodoziriru::makeObservable<AmbientMurmelPlayer>());
    MainMenuActions::setShared(std::make_shared<PanelMenuActions>());
    AudioRouteGuard::setFactory([] { return std::make_unique<OutputRouteGuard>(); });
    BottomPanelPages::setShared(std::make_shared<AppBottomPanelPages>());
    applyLoFiEndpointOverride();
    AnalyticsService::setShared(OptInAnalyticsService::shared());
    // Never released: its observers and day schedule live as long as the process.
    AnalyticsAppWiring::setShared(std::shared_ptr<UsageAnalyticsWiring>(
        new UsageAnalyticsWiring(*OptInAnalyticsService::shared(), Platform::UserDefaults::standard()),
        [](UsageAnalyticsWiring *) { }));
}

} // namespace Tavelune
