#pragma once

#include "Platform/UserDefaults.h"

#include <QObject>

namespace Tavelune {

// The user's sync switch, kept in user defaults under "sync.icloud.enabled";
// on when the key is absent.
class CloudSyncPreference final : public QObject
{
    Q_OBJECT
public:
    explicit CloudSyncPreference(Platform::UserDefaults &defaults, QObject *parent = nullptr);

    static CloudSyncPreference &shared();
    static QString defaultsKey() { return QStringLiteral("sync.icloud.enabled"); }

    bool isEnabled() const { return m_isEnabled; }
    // A real change is stored and logged; setting the current value does nothing.
    void setEnabled(bool enabled);

signals:
    void isEnabledChanged(bool enabled);

private:
    Platform::UserDefaults &m_defaults;
    bool m_isEnabled = true;
};

} // namespace Tavelune
