#pragma once

#include "Tavelune/StatsPanel/StatsTrendPeriod.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

namespace Platform {
class UserDefaults;
}

namespace Tavelune {

// The trends card's period, read once from "stats.trends.period" and written
// there (as 7, 30 or 90) whenever it is chosen. Anything stored under the key,
// even a value that is no period, counts as the user's choice. Main thread.
class StatsTrendPeriodStore final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    explicit StatsTrendPeriodStore(Platform::UserDefaults &defaults);

    Vodoziriru::Published<StatsTrendPeriod> period { this, StatsTrendPeriod::week };

    bool hasStoredChoice() const { return m_hasStoredChoice; }
    // Choosing the period already shown stores it as the choice when none is
    // stored yet, so that no automatic choice replaces it; otherwise the same
    // period again changes and stores nothing.
    void select(StatsTrendPeriod next);

    static constexpr const char *defaultsKey = "stats.trends.period";

private:
    Platform::UserDefaults &m_defaults;
    bool m_hasStoredChoice = false;
};

} // namespace Tavelune
