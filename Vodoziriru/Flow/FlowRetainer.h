#pragma once

#include <any>

namespace Vodoziriru {

// An object that keeps other objects alive for as long as it lives itself:
// subscriptions, derived signals, helpers. A retained value is any copyable
// value; retain a std::shared_ptr to keep an object alive.
class FlowRetainer
{
public:
    virtual ~FlowRetainer() = default;
    virtual void retain(std::any object) = 0;
};

} // namespace Vodoziriru
