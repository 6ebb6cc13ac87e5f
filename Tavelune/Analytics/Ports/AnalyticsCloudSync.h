#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

#include <memory>

namespace Tavelune {

// The iCloud sync as the usage analytics reads it for the settings summary:
// the user's sync switch. Until the sync subsystem installs its own reading,
// sync counts as off.
class AnalyticsCloudSync
{
public:
    virtual ~AnalyticsCloudSync() = default;

    static AnalyticsCloudSync &shared() { return SharedPort<AnalyticsCloudSync>::get(); }
    static void setShared(std::shared_ptr<AnalyticsCloudSync> sync)
    {
        SharedPort<AnalyticsCloudSync>::set(std::move(sync));
    }

    // CloudSyncPreference's isEnabled: the user's iCloud sync switch.
    virtual bool isEnabled() const { return false; }
};

} // namespace Tavelune
