#pragma once

#include "Vodoziriru/Flow/ThrottleEventSourceHelper.h"

namespace Vodoziriru::Flow {

// The stage of a debounce: a throttle whose window keeps the latest value.
template <class T> class DebounceEventSourceHelper : public ThrottleEventSourceHelper<T>
{
public:
    DebounceEventSourceHelper(double interval, Platform::QoS qos)
        : ThrottleEventSourceHelper<T>(AfterThrottling::sendLast, interval, qos, QStringLiteral("debounce"))
    { }
};

} // namespace Vodoziriru::Flow
