/*
 * Holds one system clock for the whole process, built on the first call and then shared.
 */
#include "Vodoziriru/Timers/ChronClock.h"

#include "Vodoziriru/Timers/SystemChronClock.h"

namespace Vodoziriru {

std::shared_ptr<ChronClock> ChronClock::system()
{
    static const std::shared_ptr<ChronClock> clock = std::make_shared<SystemChronClock>();
    return clock;
}

} // namespace Vodoziriru
