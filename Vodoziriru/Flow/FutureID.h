#pragma once

#include <QHashFunctions>
#include <QUuid>

#include <functional>

namespace Vodoziriru {

// The identity of one future, drawn at random when the future is made.
struct FutureID
{
    QUuid id;

    bool operator==(const FutureID &) const = default;
};

} // namespace Vodoziriru

template <> struct std::hash<Vodoziriru::FutureID>
{
    size_t operator()(const Vodoziriru::FutureID &f) const noexcept { return qHash(f.id); }
};
