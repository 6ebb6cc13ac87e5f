/*
 * Answers questions about sync for the report and the analytics by asking the shared objects on
 * each call; nothing is cached here.
 */
#include "Tavelune/Sync/CloudSyncReadings.h"

#include "Platform/UbiquityContainer.h"
#include "Tavelune/Sync/CloudSyncAvailability.h"
#include "Tavelune/Sync/CloudSyncPreference.h"
#include "Tavelune/Sync/CloudSyncStatus.h"

#include <QDateTime>

namespace Tavelune {

QString CloudSyncReportSource::statusLogText() const
{
    // CloudSyncStatus::shared() binds to the shared availability and would create it, so this test
    // must come first.
    if (!CloudSyncAvailability::sharedExists())
        return SyncReportSource::statusLogText();
    return CloudSyncStatus::shared().state().logText(QDateTime::currentDateTimeUtc());
}

bool CloudSyncReportSource::isEnabled() const
{
    return CloudSyncPreference::shared().isEnabled();
}

bool CloudSyncReportSource::containerPresent() const
{
    return Platform::UbiquityContainer::check(Platform::UbiquityContainer::defaultPath()).folder.has_value();
}

bool CloudSyncAnalyticsReading::isEnabled() const
{
    return CloudSyncPreference::shared().isEnabled();
}

} // namespace Tavelune
