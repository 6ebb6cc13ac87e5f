#pragma once

#include "Tavelune/Stats/TimerSession.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

namespace Tavelune {

// Which sessions the statistics page counts: those of one project, all of
// them, or those without a project (Free Flow).
struct StatsProjectFilter
{
    enum class Kind { project, all, none };

    Kind kind = Kind::all;
    QUuid id; // the project; null unless kind is project

    static StatsProjectFilter project(const QUuid &id) { return { Kind::project, id }; }
    static StatsProjectFilter all() { return { Kind::all, {} }; }
    static StatsProjectFilter none() { return { Kind::none, {} }; }

    bool isAll() const { return kind == Kind::all; }
    bool matches(const TimerSession &session) const
    {
        switch (kind) {
        case Kind::all:
            return true;
        case Kind::project:
            return session.projectId && *session.projectId == id;
        case Kind::none:
            return !session.projectId;
        }
        return false;
    }

    // "all", "none" or the project's identifier text, as stored.
    QString storedValue() const;
    // Absent or "all" give all, "none" none, an identifier text that project,
    // anything else all.
    static StatsProjectFilter fromStoredValue(const std::optional<QString> &stored);

    friend bool operator==(const StatsProjectFilter &, const StatsProjectFilter &) = default;
};

inline size_t qHash(const StatsProjectFilter &filter, size_t seed = 0)
{
    return qHashMulti(seed, int(filter.kind), filter.id);
}

} // namespace Tavelune
