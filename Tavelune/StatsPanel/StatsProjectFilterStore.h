#pragma once

#include "Tavelune/StatsPanel/StatsProjectFilter.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

namespace Tavelune {

// The statistics page's project filter. Stores nothing itself: the page's view
// model writes it and keeps it in the user defaults.
class StatsProjectFilterStore final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    explicit StatsProjectFilterStore(StatsProjectFilter initial) { value.set(initial); }

    Vodoziriru::Published<StatsProjectFilter> value { this };
};

} // namespace Tavelune
