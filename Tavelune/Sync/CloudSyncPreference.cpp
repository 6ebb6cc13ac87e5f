/*
 * Holds one on/off value in memory and mirrors it to user defaults: the constructor loads it, and
 * setEnabled() writes it back and tells listeners.
 */
#include "Tavelune/Sync/CloudSyncPreference.h"

#include "Tavelune/Stats/StatsLog.h"

namespace Tavelune {

CloudSyncPreference::CloudSyncPreference(Platform::UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_isEnabled(defaults.contains(defaultsKey()) ? defaults.boolValue(defaultsKey()) : true)
{ }

CloudSyncPreference &CloudSyncPreference::shared()
{
    static auto *preference = new CloudSyncPreference(Platform::UserDefaults::standard());
    return *preference;
}

void CloudSyncPreference::setEnabled(bool enabled)
{
    if (enabled == m_isEnabled)
        return;
    // Member and defaults both change before the signal, so a slot that reads either one sees the
    // new value.
    m_isEnabled = enabled;
    m_defaults.setBool(defaultsKey(), enabled);
    qCInfo(lcSync).noquote() << QStringLiteral("preference → ")
            + (enabled ? QStringLiteral("on") : QStringLiteral("off"));
    emit isEnabledChanged(enabled);
}

} // namespace Tavelune
