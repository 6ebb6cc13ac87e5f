#pragma once

#include "LoFiPlayerKit/Player/WebHost.h"

#include <QObject>

namespace LoFiPlayerKit {

// The library's entry: makes web hosts on Qt WebEngine.
class WebEngineHostPlugin final : public QObject, public WebHostPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LoFiPlayerKit_WebHostPlugin_iid)
    Q_INTERFACES(LoFiPlayerKit::WebHostPlugin)
public:
    std::unique_ptr<WebHost> makeHost(const WebHostSettings &settings, WebHostCallbacks callbacks) override;
};

} // namespace LoFiPlayerKit
