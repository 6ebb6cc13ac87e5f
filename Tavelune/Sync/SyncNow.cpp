/*
 * Hands a renewed device id to the optional callback before reconcile() runs, so its handler
 * finishes before settings or statistics are exchanged.
 */
#include "Tavelune/Sync/SyncNow.h"

#include "Tavelune/Sync/SettingsCloudSync.h"
#include "Tavelune/Sync/StatsCloudSync.h"
#include "Tavelune/Sync/SyncDeviceId.h"

namespace Tavelune {

void syncNow()
{
    SettingsCloudSync &settings = SettingsCloudSync::shared();
    if (renewDeviceIdOnNewHost() && settings.onDeviceIdChanged)
        settings.onDeviceIdChanged();
    settings.reconcile();
    StatsCloudSync::shared().pullNow();
}

} // namespace Tavelune
