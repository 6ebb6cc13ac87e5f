/*
 * Keeps the enabled flag in step with the user defaults and announces changes of it and of the
 * count, which is held in memory only.
 */
#include "LoFiPlayerKit/OverlayState.h"

#include "LoFiPlayerKit/LoFiDefaults.h"

namespace LoFiPlayerKit {

const QString OverlayState::enabledKey = QStringLiteral("LoFiPlayer.overlayEnabled");

OverlayState::OverlayState(QObject *parent)
    : Vodoziriru::ObservableObject(parent)
{
    Platform::UserDefaults &defaults = lofiDefaults();
    if (defaults.contains(enabledKey))
        setEnabled(defaults.boolValue(enabledKey));
}

void OverlayState::setEnabled(bool enabled)
{
    // Stored before the equality check, so a first explicit false, equal to the initial value,
    // still creates the key the constructor looks for.
    lofiDefaults().setBool(enabledKey, enabled);
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    sendObjectWillChange();
    Q_EMIT enabledChanged(enabled);
}

void OverlayState::setHintUnlockCount(qint64 count)
{
    if (m_hintUnlockCount == count)
        return;
    m_hintUnlockCount = count;
    sendObjectWillChange();
    Q_EMIT hintUnlockCountChanged(count);
}

} // namespace LoFiPlayerKit
