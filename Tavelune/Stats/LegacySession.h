#pragma once

#include <QDateTime>

#include <vector>

namespace Tavelune {

// Kind of an entry of the session list that older versions kept in the
// settings record. `break_` is spelled with a trailing underscore because
// `break` is a keyword.
enum class LegacySessionType { work = 0, break_ = 1 };

// One entry of that list: a start, a length in seconds and a kind. Encoded as
// {"date", "duration", "type"} with the type as its integer value.
struct LegacySession
{
    QDateTime date;
    double duration = 0;
    LegacySessionType type = LegacySessionType::work;

    friend bool operator==(const LegacySession &, const LegacySession &) = default;
};

// The two fields of the settings record that the one-time migration of the
// legacy list reads and writes.
struct LegacyStatsSettings
{
    std::vector<LegacySession> stats;
    bool statsMigratedToFile = false;
};

} // namespace Tavelune
