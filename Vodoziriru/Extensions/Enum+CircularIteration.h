#pragma once

#include "Vodoziriru/Extensions/Collection+Access.h"

#include <optional>
#include <type_traits>

// Stepping through the cases of an enumeration in declaration order. An
// enumeration takes part by declaring, beside itself, a function that lists
// its cases in that order:
//
//     enum class Tab { timer, stats, settings };
//     constexpr std::array<Tab, 3> allCases(std::type_identity<Tab>)
//     {
//         return { Tab::timer, Tab::stats, Tab::settings };
//     }
namespace Vodoziriru {

template <class E>
concept CaseIterable = std::is_enum_v<E> && requires
{
    {
        allCases(std::type_identity<E> {})
        } -> Array;
};

template <CaseIterable E> auto casesOf()
{
    return allCases(std::type_identity<E> {});
}

// The case after this one; the first case after the last.
template <CaseIterable E> E nextCircular(E value)
{
    return circleIterationNext(casesOf<E>(), value).value_or(value);
}

// The case before this one; the last case before the first.
template <CaseIterable E> E prevCircular(E value)
{
    return circleIterationPrev(casesOf<E>(), value).value_or(value);
}

// The case after this one, or no value for the last case.
template <CaseIterable E> std::optional<E> next(E value)
{
    const auto cases = casesOf<E>();
    if (std::ranges::empty(cases) || *std::ranges::rbegin(cases) == value)
        return std::nullopt;
    return nextCircular(value);
}

// The case before this one, or no value for the first case.
template <CaseIterable E> std::optional<E> prev(E value)
{
    const auto cases = casesOf<E>();
    if (std::ranges::empty(cases) || *std::ranges::begin(cases) == value)
        return std::nullopt;
    return prevCircular(value);
}

} // namespace Vodoziriru
