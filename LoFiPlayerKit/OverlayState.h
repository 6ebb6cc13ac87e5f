#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"

#include <QString>

namespace LoFiPlayerKit {

// Whether the video service's own controls over the embedded video are switched
// on (the video is unlocked), kept across launches, and how many times the user
// tapped the locked video since launch. Both fields notify only on a change;
// enabled is stored on every write. Main thread.
class OverlayState final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    static const QString enabledKey;

    // Takes the stored setting when there is one, and writes it back at once.
    explicit OverlayState(QObject *parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    qint64 hintUnlockCount() const { return m_hintUnlockCount; }
    void setHintUnlockCount(qint64 count);

Q_SIGNALS:
    void enabledChanged(bool enabled);
    void hintUnlockCountChanged(qint64 count);

private:
    bool m_enabled = false;
    qint64 m_hintUnlockCount = 0;
};

} // namespace LoFiPlayerKit
