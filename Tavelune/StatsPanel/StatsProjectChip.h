#pragma once

#include "Tavelune/Stats/StatsProject.h"
#include "Tavelune/StatsPanel/StatsProjectFilter.h"

#include <optional>

namespace Tavelune {

// One chip of the statistics page's filter row: All, a project, or Free Flow.
struct StatsProjectChip
{
    StatsProjectFilter filter;
    std::optional<StatsProject> project;

    // The project's identifier text, "all" or "none".
    QString id() const
    {
        switch (filter.kind) {
        case StatsProjectFilter::Kind::project:
            return filter.id.toString(QUuid::WithoutBraces).toUpper();
        case StatsProjectFilter::Kind::all:
            return QStringLiteral("all");
        case StatsProjectFilter::Kind::none:
            return QStringLiteral("none");
        }
        return {};
    }

    friend bool operator==(const StatsProjectChip &, const StatsProjectChip &) = default;
};

} // namespace Tavelune
