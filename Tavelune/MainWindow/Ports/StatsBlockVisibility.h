#pragma once

#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Published.h"

#include <QStringList>

namespace Tavelune {

// The statistics cards the user hid, by name ("projects", "dayRhythm",
// "ledger", "trends"), sorted, as stored under "stats.blocks.hidden". The
// main window reads it for the height of the statistics page. Main thread.
class StatsBlockVisibility : public Vodoziriru::ObservableObject
{
public:
    StatsBlockVisibility();

    static StatsBlockVisibility &shared();

    Vodoziriru::Published<QStringList> hidden { this };

    bool isHidden(const QString &block) const { return hidden().contains(block); }

    static constexpr const char *defaultsKey = "stats.blocks.hidden";
};

} // namespace Tavelune
