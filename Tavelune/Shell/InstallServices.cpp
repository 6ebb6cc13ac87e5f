/*
 * Fills the program's ports with their working implementations, so that code which knows just the
 * port types reaches these objects. The ports are handed shared pointers, or a factory for the
 * route guard. Two of the pointers have a deleter that does nothing, so a port letting go of them
 * does not destroy the object.
 */
#include "Tavelune/Shell/InstallServices.h"

#include "Platform/UserDefaults.h"
#include "Tavelune/Analytics/OptInAnalyticsService.h"
#include "Tavelune/Analytics/UsageAnalyticsWiring.h"
#include "Tavelune/LoFi/LoFiEndpointOverride.h"
#include "Tavelune/Shell/AppBottomPanelPages.h"
#include "Tavelune/Shell/PanelMenuActions.h"
#include "Tavelune/Sound/AmbientMurmelPlayer.h"
#include "Tavelune/Sound/OutputRouteGuard.h"
#include "Tavelune/Sync/CloudSyncReadings.h"
#include "Tavelune/WhatsNew/ProcessPerfSampler.h"
#include "Tavelune/WhatsNew/ReviewBookkeeping.h"
#include "Tavelune/WhatsNew/WhatsNewLaunchCoordinator.h"
#include "Tavelune/WhatsNew/WhatsNewWindow.h"

namespace Tavelune {

void installServices()
{
    // Every subsystem that replaces a port adds its one install line here.
    MurmelPlayer::setShared(Vodoziriru::makeObservable<AmbientMurmelPlayer>());
    MainMenuActions::setShared(std::make_shared<PanelMenuActions>());
    // A factory rather than one shared object: each call makes a new guard, owned by the caller.
    AudioRouteGuard::setFactory([] { return std::make_unique<OutputRouteGuard>(); });
    BottomPanelPages::setShared(std::make_shared<AppBottomPanelPages>());
    applyLoFiEndpointOverride();
    // The wiring below holds on to this same service and is never destroyed, so the service must
    // stay alive as long as the process.
    AnalyticsService::setShared(OptInAnalyticsService::shared());
    // Never released: its observers and day schedule live as long as the process.
    AnalyticsAppWiring::setShared(std::shared_ptr<UsageAnalyticsWiring>(
        new UsageAnalyticsWiring(*OptInAnalyticsService::shared(), Platform::UserDefaults::standard()),
        [](UsageAnalyticsWiring *) { }));
    AnalyticsCloudSync::setShared(std::make_shared<CloudSyncAnalyticsReading>());
    SyncReportSource::setShared(std::make_shared<CloudSyncReportSource>());
    ReviewPromptService::setShared(std::make_shared<ReviewBookkeeping>());
    // The callback is handed the coordinator instead of capturing it, so it does not keep its own
    // owner alive.
    WhatsNewCoordinator::setShared(std::make_shared<WhatsNewLaunchCoordinator>(
        std::make_unique<BuiltInWhatsNewService>(), Platform::UserDefaults::standard(),
        [](WhatsNewLaunchCoordinator &coordinator) {
            WhatsNewWindow::show(coordinator.releasesToDisplay(), WhatsNewLaunchCoordinator::bundleVersion().first);
        }));
    // shared() gives a reference to a sampler this pointer does not own, so the deleter must not
    // free it.
    PerfSampler::setShared(std::shared_ptr<PerfSampler>(&ProcessPerfSampler::shared(), [](PerfSampler *) { }));
}

} // namespace Tavelune
