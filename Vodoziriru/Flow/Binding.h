#pragma once

#include <functional>

namespace Vodoziriru::Flow {

// A two-way handle on one value owned elsewhere: reads and writes go to the
// owner, which the accessors keep alive.
template <class T> struct Binding
{
    std::function<T()> get;
    std::function<void(const T &)> set;
};

} // namespace Vodoziriru::Flow
