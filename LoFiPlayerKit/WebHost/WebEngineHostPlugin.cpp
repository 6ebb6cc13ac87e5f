/*
 * Builds a new WebEngineHost for each call and hands its sole ownership to the caller.
 */
#include "LoFiPlayerKit/WebHost/WebEngineHostPlugin.h"

#include "LoFiPlayerKit/WebHost/WebEngineHost.h"

namespace LoFiPlayerKit {

std::unique_ptr<WebHost> WebEngineHostPlugin::makeHost(const WebHostSettings &settings, WebHostCallbacks callbacks)
{
    return std::make_unique<WebEngineHost>(settings, std::move(callbacks));
}

} // namespace LoFiPlayerKit
