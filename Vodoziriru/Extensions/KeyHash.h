#pragma once

#include <QHashFunctions>

#include <functional>

namespace Vodoziriru {

// Hashes a key with std::hash where the standard library or Qt provides one,
// else with qHash, so that std::unordered_map and std::unordered_set take both
// standard and Qt key types.
struct KeyHash
{
    template <class T> size_t operator()(const T &value) const
    {
        if constexpr (requires { std::hash<T> {}(value); })
            return std::hash<T> {}(value);
        else
            return qHash(value, 0);
    }
};

} // namespace Vodoziriru
