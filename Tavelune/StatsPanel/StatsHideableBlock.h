#pragma once

#include <QAnyStringView>
#include <QString>

#include <array>
#include <optional>

namespace Tavelune {

// The blocks of the statistics page the user can hide: the project chips, the
// day rhythm card, the session ledger and the trends card. Stored by raw value.
enum class StatsHideableBlock { projects, dayRhythm, ledger, trends };

inline constexpr std::array<StatsHideableBlock, 4> allStatsHideableBlocks { StatsHideableBlock::projects,
    StatsHideableBlock::dayRhythm, StatsHideableBlock::ledger, StatsHideableBlock::trends };

inline QString toString(StatsHideableBlock block)
{
    switch (block) {
    case StatsHideableBlock::projects:
        return QStringLiteral("projects");
    case StatsHideableBlock::dayRhythm:
        return QStringLiteral("dayRhythm");
    case StatsHideableBlock::ledger:
        return QStringLiteral("ledger");
    case StatsHideableBlock::trends:
        return QStringLiteral("trends");
    }
    return {};
}

// Exact, case-sensitive raw values only.
inline std::optional<StatsHideableBlock> statsHideableBlockFromRaw(QAnyStringView text)
{
    for (StatsHideableBlock block : allStatsHideableBlocks)
        if (text == toString(block))
            return block;
    return std::nullopt;
}

inline StatsHideableBlock fromString(QStringView text, StatsHideableBlock fallback)
{
    return statsHideableBlockFromRaw(text).value_or(fallback);
}

} // namespace Tavelune
