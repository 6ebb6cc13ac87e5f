#pragma once

#include <functional>

namespace Vodoziriru {

// How a TimerCall repeats: for ever, once, or until its test says stop. The
// interval is in seconds.
struct TimerCallType
{
    enum class Kind { continious, oneTime, stopCondition };

    Kind kind = Kind::continious;
    double interval = 0;
    std::function<bool()> cond; // stopCondition only

    static TimerCallType continious(double interval) { return { Kind::continious, interval, {} }; }
    static TimerCallType oneTime(double interval) { return { Kind::oneTime, interval, {} }; }
    static TimerCallType stopCondition(double interval, std::function<bool()> cond)
    {
        return { Kind::stopCondition, interval, std::move(cond) };
    }
};

} // namespace Vodoziriru
