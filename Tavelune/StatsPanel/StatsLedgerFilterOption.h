#pragma once

#include <QAnyStringView>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace Tavelune {

// The kinds of ledger rows the user can hide: focus sessions, breaks and
// cancelled sessions. Stored by raw value.
enum class StatsLedgerFilterOption { focus, breakTime, cancelled };

inline constexpr std::array<StatsLedgerFilterOption, 3> allStatsLedgerFilterOptions {
    StatsLedgerFilterOption::focus, StatsLedgerFilterOption::breakTime, StatsLedgerFilterOption::cancelled
};

inline QString toString(StatsLedgerFilterOption option)
{
    switch (option) {
    case StatsLedgerFilterOption::focus:
        return QStringLiteral("focus");
    case StatsLedgerFilterOption::breakTime:
        return QStringLiteral("breakTime");
    case StatsLedgerFilterOption::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

// Exact, case-sensitive raw values only.
inline std::optional<StatsLedgerFilterOption> statsLedgerFilterOptionFromRaw(QAnyStringView text)
{
    for (StatsLedgerFilterOption option : allStatsLedgerFilterOptions)
        if (text == toString(option))
            return option;
    return std::nullopt;
}

inline StatsLedgerFilterOption fromString(QStringView text, StatsLedgerFilterOption fallback)
{
    return statsLedgerFilterOptionFromRaw(text).value_or(fallback);
}

inline size_t qHash(StatsLedgerFilterOption option, size_t seed = 0)
{
    return ::qHash(int(option), seed);
}

// The options in declared order that are not hidden.
inline QList<StatsLedgerFilterOption> visible(const QSet<StatsLedgerFilterOption> &hidden)
{
    QList<StatsLedgerFilterOption> shown;
    for (StatsLedgerFilterOption option : allStatsLedgerFilterOptions)
        if (!hidden.contains(option))
            shown << option;
    return shown;
}

} // namespace Tavelune
