#pragma once

#include "Tavelune/Analytics/Ports/AnalyticsCloudSync.h"
#include "Tavelune/WhatsNew/SyncReportSource.h"

namespace Tavelune {

// Sync as the diagnostic report reads it. The status is read only once the
// availability exists (the statistics tab makes it): reading must not start
// watching the sync folder.
class CloudSyncReportSource final : public SyncReportSource
{
public:
    QString statusLogText() const override;
    bool isEnabled() const override;
    bool containerPresent() const override;
};

// Sync as the usage analytics reads it: the user's switch.
class CloudSyncAnalyticsReading final : public AnalyticsCloudSync
{
public:
    bool isEnabled() const override;
};

} // namespace Tavelune
