#pragma once

#include "Tavelune/Timer/RunningAdjustOutcome.h"

#include <QString>

namespace Tavelune {

// Either the applied adjustment of a running countdown or why it was refused.
struct RunningAdjustResult
{
    enum class Kind { applied, ignored };

    Kind kind = Kind::ignored;
    RunningAdjustOutcome outcome; // when applied
    QString reason; // when ignored

    static RunningAdjustResult applied(RunningAdjustOutcome outcome)
    {
        return { Kind::applied, outcome, {} };
    }
    static RunningAdjustResult ignored(QString reason) { return { Kind::ignored, {}, std::move(reason) }; }

    bool isApplied() const { return kind == Kind::applied; }

    bool operator==(const RunningAdjustResult &other) const
    {
        if (kind != other.kind)
            return false;
        return kind == Kind::applied ? outcome == other.outcome : reason == other.reason;
    }
};

} // namespace Tavelune
