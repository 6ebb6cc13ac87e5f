#pragma once

#include "Tavelune/StatsPanel/StatsHideableBlock.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QSet>

namespace Platform {
class UserDefaults;
}

namespace Tavelune {

inline size_t qHash(StatsHideableBlock block, size_t seed = 0)
{
    return ::qHash(int(block), seed);
}

// The blocks of the statistics page the user hid, read once from
// "stats.blocks.hidden" and written back, sorted by name, after every toggle.
// With nothing stored the day rhythm card is hidden. Shared by the page, the
// main window (for the page's height) and the settings window. Main thread.
class StatsBlockVisibility final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    explicit StatsBlockVisibility(Platform::UserDefaults &defaults);

    // Over the standard user defaults; made on first use, never released.
    static StatsBlockVisibility &shared();

    Vodoziriru::Published<QSet<StatsHideableBlock>> hidden { this };

    bool isShown(StatsHideableBlock block) const { return !hidden().contains(block); }
    // Stores the whole set again, also when it did not change.
    void setShown(StatsHideableBlock block, bool shown);

    static QSet<StatsHideableBlock> load(const Platform::UserDefaults &from);

    static constexpr const char *defaultsKey = "stats.blocks.hidden";

private:
    void save();

    Platform::UserDefaults &m_defaults;
};

} // namespace Tavelune
